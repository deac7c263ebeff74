#include "platform/QtSettingsStore.h"

#include "platform/Failure.h"
#include "platform/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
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

QString scratchFolderBeside(const QString& file) {
  const QFileInfo info(file);
  return info.absolutePath() + u"/." + info.fileName() + u"-XXXXXX";
}

// The file's status, or nothing when it does not exist. A FIFO or device is never opened, since reading
// one may wait for ever; links are followed.
std::optional<struct stat> regularFileStatus(const QString& path, FailureFor failure) {
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
    if (errno == ENOENT) return std::nullopt;
    throw failure(path, Failure::fromErrno(errno).description());
  }
  if (!S_ISREG(status.st_mode)) throw failure(path, QStringLiteral("Not a regular file"));
  return status;
}

// The file's bytes, or nothing when it does not exist.
std::optional<QByteArray> regularFileBytes(const QString& path, FailureFor failure) {
  if (!regularFileStatus(path, failure)) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw failure(path, file.errorString());
  return file.readAll();
}

// QSettings over a copy of the settings file in a private folder of its own, for a write. QSettings writes
// through a buffered QSaveFile whose failed writes its commit ignores, and replaces what is not a regular
// file; the copy lets it do so harmlessly, and the real file is written by OutputFile. Each copy has a new
// name, so QSettings' cache, which trusts a file's size and time, never answers for an older copy. The
// folder is made beside the settings file, on the disk the write needs anyway, not in TMPDIR.
class SettingsCopy {
 public:
  explicit SettingsCopy(const QString& file)
      : original_(regularFileStatus(file, cannotWrite)), folder_(scratchFolderBeside(file)) {
    if (!folder_.isValid()) throw cannotWrite(file, folder_.errorString());
    if (!original_) return;
    const QByteArray bytes = regularFileBytes(file, cannotWrite).value_or(QByteArray());
    // A scratch copy: checked, but not worth a sync.
    QFile copy(path());
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !WriteAll(copy, std::string_view(bytes.constData(), std::size_t(bytes.size()))))
      throw cannotWrite(file, copy.errorString());
  }
  QString path(const QString& name = QStringLiteral("Parvolen.conf")) const { return folder_.filePath(name); }
  // The settings file as it was before this write; nothing when there was none.
  const std::optional<struct stat>& original() const { return original_; }

 private:
  std::optional<struct stat> original_;
  QTemporaryDir folder_;
};

qint64 milliseconds(const timespec& time) {
  return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
}

// QSettings reads a file again only when its size or its time to the millisecond changed, and a file
// rewritten within one tick of the clock keeps its time. So the new file is dated after the one it
// replaces; were that to fail, the file is still right, and only a read in the same tick may miss it.
void dateAfter(OutputFile& written, const struct stat& replaced) {
  const auto* file = qobject_cast<QFileDevice*>(&written.device());
  struct stat status {};
  if (file == nullptr || ::fstat(file->handle(), &status) != 0 ||
      milliseconds(status.st_mtim) > milliseconds(replaced.st_mtim))
    return;
  const qint64 later = milliseconds(replaced.st_mtim) + 1;
  const timespec times[2] = {{0, UTIME_OMIT}, {time_t(later / 1000), long(later % 1000) * 1'000'000}};
  static_cast<void>(::futimens(file->handle(), times));
}

}  // namespace

QtSettingsStore::QtSettingsStore(QString file) : file_(std::move(file)) {}

QString QtSettingsStore::UserSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Parvolen.conf";
}

QString QtSettingsStore::read(const QString& key, const QString& defaultValue) const {
  // Read where it is: a read writes nothing, so it needs no room on any disk and no scratch folder.
  if (!regularFileStatus(file_, cannotRead)) return defaultValue;
  if (QFile check(file_); !check.open(QIODevice::ReadOnly)) throw cannotRead(file_, check.errorString());
  const QVariant value = QSettings(file_, QSettings::NativeFormat).value(groupKey(key));
  if (!value.isValid()) return defaultValue;
  // A hand-edited value with unquoted commas reads back as a list.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u", ");
  return value.toString();
}

void QtSettingsStore::write(const QString& key, const QString& value) {
  QDir().mkpath(QFileInfo(file_).absolutePath());
  const SettingsCopy copy(file_);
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
  // Written the moment it changes: nothing is saved when the program ends.
  const QByteArray bytes = regularFileBytes(written, cannotWrite).value_or(QByteArray());
  OutputFile file(file_, OutputFile::SpecialFiles::Refuse);
  if (!file.open() || !file.write(std::string_view(bytes.constData(), std::size_t(bytes.size()))))
    throw cannotWrite(file_, file.errorString());
  if (copy.original()) dateAfter(file, *copy.original());
  if (!file.commit()) throw cannotWrite(file_, file.errorString());
}

}  // namespace ferrowend
