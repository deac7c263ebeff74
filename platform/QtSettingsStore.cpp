#include "platform/QtSettingsStore.h"

#include "platform/Failure.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

#include <sys/stat.h>

namespace ferrowend {
namespace {

QString groupKey(const QString& key) {
  return u"Ferrowend/" + key;
}

// Nothing is cached between operations: each one gets its own QSettings, so its status() holds only
// the problems of that operation.
class ParvolenSettings : public QSettings {
 public:
  ParvolenSettings() : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Parvolen")) {}
};

// Which file is on disk under a name. A write replaces the whole file, so a new identity shows it went
// through.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};

  bool operator==(const FileIdentity& other) const {
    return exists == other.exists && device == other.device && inode == other.inode &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

FileIdentity identityOf(const QString& path) {
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return {};
  return {true, status.st_dev, status.st_ino, status.st_mtim};
}

}  // namespace

QString QtSettingsStore::read(const QString& key, const QString& defaultValue) const {
  const ParvolenSettings settings;
  // QSettings takes a file it cannot read for an empty one; that is a failed read, not a first run.
  QFile file(settings.fileName());
  if (file.exists() && !file.open(QIODevice::ReadOnly)) {
    throw Failure(u"Cannot read the settings file " + file.fileName() + u": " + file.errorString());
  }
  const QVariant value = settings.value(groupKey(key));
  if (!value.isValid()) return defaultValue;
  // A hand-edited value with unquoted commas reads back as a list.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u", ");
  return value.toString();
}

void QtSettingsStore::write(const QString& key, const QString& value) {
  ParvolenSettings settings;
  const FileIdentity before = identityOf(settings.fileName());
  settings.setValue(groupKey(key), value);
  // Written the moment it changes: nothing is saved when the program ends.
  settings.sync();
  // status() keeps only the first problem met, which may be a malformed line read before writing: the
  // file on disk tells whether the write itself went through.
  const bool written =
      settings.status() == QSettings::NoError ||
      (settings.status() == QSettings::FormatError && !(identityOf(settings.fileName()) == before));
  if (!written) throw Failure(u"Cannot write the settings file " + settings.fileName());
}

}  // namespace ferrowend
