#include "platform/QtSettingsStore.h"

#include "platform/Failure.h"
#include "platform/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cerrno>
#include <optional>

namespace ferrowend {
namespace {

QString groupKey(const QString& key) {
  return u"Ferrowend/" + key;
}

Failure cannotRead(const QString& file, const QString& cause) {
  return Failure(u"Cannot read the settings file " + file + u": " + cause);
}

Failure cannotWrite(const QString& file, const QString& cause) {
  return Failure(u"Cannot write the settings file " + file + u": " + cause);
}

using FailureFor = Failure (*)(const QString& file, const QString& cause);

// The file's bytes, or nothing when it does not exist. A FIFO or device is never opened, since reading
// one may wait for ever; links are followed.
std::optional<QByteArray> regularFileBytes(const QString& path, FailureFor failure) {
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
    if (errno == ENOENT) return std::nullopt;
    throw failure(path, Failure::fromErrno(errno).description());
  }
  if (!S_ISREG(status.st_mode)) throw failure(path, QStringLiteral("Not a regular file"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw failure(path, file.errorString());
  return file.readAll();
}

// QSettings over a copy of the settings file in a private folder of its own. QSettings writes through a
// buffered QSaveFile whose failed writes its commit ignores, and replaces what is not a regular file; the
// copy lets it do so harmlessly, and the real file is written by OutputFile. Each copy has a new name, so
// QSettings' cache, which trusts a file's size and time, never answers for an older copy.
class SettingsCopy {
 public:
  SettingsCopy(const QString& file, FailureFor failure) {
    const std::optional<QByteArray> bytes = regularFileBytes(file, failure);
    if (!folder_.isValid()) throw failure(file, folder_.errorString());
    if (!bytes) return;
    // A scratch copy: checked, but not worth a sync.
    QFile copy(path());
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !WriteAll(copy, std::string_view(bytes->constData(), std::size_t(bytes->size()))))
      throw failure(file, copy.errorString());
  }
  QString path(const QString& name = QStringLiteral("Parvolen.conf")) const { return folder_.filePath(name); }

 private:
  QTemporaryDir folder_;
};

}  // namespace

QtSettingsStore::QtSettingsStore(QString file) : file_(std::move(file)) {}

QString QtSettingsStore::UserSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Parvolen.conf";
}

QString QtSettingsStore::read(const QString& key, const QString& defaultValue) const {
  const SettingsCopy copy(file_, cannotRead);
  const QVariant value = QSettings(copy.path(), QSettings::NativeFormat).value(groupKey(key));
  if (!value.isValid()) return defaultValue;
  // A hand-edited value with unquoted commas reads back as a list.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u", ");
  return value.toString();
}

void QtSettingsStore::write(const QString& key, const QString& value) {
  const SettingsCopy copy(file_, cannotWrite);
  {
    QSettings settings(copy.path(), QSettings::NativeFormat);
    settings.setValue(groupKey(key), value);
    settings.sync();
  }
  // Read back under another name, so that QSettings reads the bytes it wrote and not its cache. A
  // malformed line read before writing does not matter: the value written must come back.
  const QString written = copy.path(QStringLiteral("written.conf"));
  if (!QFile::rename(copy.path(), written) ||
      QSettings(written, QSettings::NativeFormat).value(groupKey(key)) != QVariant(value))
    throw cannotWrite(file_, QStringLiteral("the new settings did not read back"));
  QDir().mkpath(QFileInfo(file_).absolutePath());
  // Written the moment it changes: nothing is saved when the program ends.
  const QByteArray bytes = regularFileBytes(written, cannotWrite).value_or(QByteArray());
  try {
    WriteWholeFile(file_, std::string_view(bytes.constData(), std::size_t(bytes.size())),
                   OutputFile::SpecialFiles::Refuse);
  } catch (const Failure& failure) {
    throw cannotWrite(file_, failure.description());
  }
}

}  // namespace ferrowend
