/*
 * Makes a private folder for the user and prunes its old files; the folder is made with mode 0700
 * and then checked with lstat, so a link or another owner's folder is refused.
 */
#include "platform/PrivateFolder.h"

#include "platform/Failure.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace ferrowend {

QString EnsurePrivateFolder(const QString& path) {
  // Parent folders keep their default mode; mkpath may leave errno at zero, so ENOENT gives the
  // failure a cause.
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) throw Failure::fromErrno(errno ? errno : ENOENT);
  const QByteArray name = QFile::encodeName(path);
  if (mkdir(name.constData(), 0700) != 0 && errno != EEXIST) throw Failure::fromErrno(errno);
  struct stat status {};
  if (lstat(name.constData(), &status) != 0) throw Failure::fromErrno(errno);
  // A folder another user made in our place, or a link, would hand the workbooks to them.
  if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid()) throw Failure::fromErrno(EACCES);
  if ((status.st_mode & 0777) != 0700 && chmod(name.constData(), 0700) != 0) throw Failure::fromErrno(errno);
  return path;
}

void RemoveFilesOlderThan(const QString& folder, std::chrono::seconds age) {
  const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(-age.count());
  const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
  for (const QFileInfo& file : files) {
    // With age 3600, a file changed 61 minutes ago is removed and one changed 59 minutes ago
    // stays.
    if (file.lastModified().toUTC() < oldest) QFile::remove(file.absoluteFilePath());
  }
}

}  // namespace ferrowend
