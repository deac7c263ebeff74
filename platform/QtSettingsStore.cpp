#include "platform/QtSettingsStore.h"

#include "platform/Failure.h"

#include <QStringList>

namespace ferrowend {
namespace {

QString groupKey(const QString& key) {
  return u"Ferrowend/" + key;
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Parvolen"), QString()) {}

QString QtSettingsStore::read(const QString& key, const QString& defaultValue) const {
  settings_.sync();  // another instance may have written since
  const QVariant value = settings_.value(groupKey(key));
  if (!value.isValid()) return defaultValue;
  // A hand-edited value with unquoted commas reads back as a list.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u", ");
  return value.toString();
}

void QtSettingsStore::write(const QString& key, const QString& value) {
  settings_.setValue(groupKey(key), value);
  // Written the moment it changes: nothing is saved when the program ends.
  settings_.sync();
  if (settings_.status() != QSettings::NoError) {
    throw Failure(u"Cannot write the settings file " + settings_.fileName());
  }
}

}  // namespace ferrowend
