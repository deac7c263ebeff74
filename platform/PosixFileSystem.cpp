#include "platform/PosixFileSystem.h"

#include "platform/Failure.h"
#include "platform/FolderListing.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <utility>

namespace ferrowend {
namespace {

QByteArray nativePath(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  if (native.isEmpty()) throw Failure::fromErrno(ENOENT);
  return native;
}

bool isHiddenName(const QString& path) {
  qsizetype end = path.size();
  while (end > 1 && path[end - 1] == u'/') --end;
  const qsizetype start = path.lastIndexOf(u'/', end - 1) + 1;
  return start < end && path[start] == u'.';
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// Reads every entry of a folder once; what the entry's type leaves open is asked with one status read
// relative to the open folder, which spares the kernel the walk along the whole path.
template <class Keep>
QStringList readFolder(const QString& folder, Keep keep) {
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(nativePath(folder).constData()));
  if (!dir) throw Failure::fromErrno(errno);
  const int fd = ::dirfd(dir.get());
  QStringList names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (!entry) break;
    const char* raw = entry->d_name;
    if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0))) continue;
    const auto status = [&](int flags, struct stat& result) {
      return ::fstatat(fd, raw, &result, flags) == 0;
    };
    QString name = QFile::decodeName(raw);
    if (keep(name, entry->d_type, status)) names.append(std::move(name));
  }
  if (errno != 0) throw Failure::fromErrno(errno);
  return names;
}

}  // namespace

int PosixFileSystem::attributes(const QString& path) {
  const QByteArray native = nativePath(path);
  struct stat status {};
  if (::lstat(native.constData(), &status) != 0) throw Failure::fromErrno(errno);
  int bits = isHiddenName(path) ? attributes::Hidden : 0;
  if (S_ISLNK(status.st_mode)) {
    bits |= attributes::ReparsePoint;
    // A dangling link has no kind or mode beyond being a link.
    if (::stat(native.constData(), &status) != 0) return bits;
  }
  if (S_ISDIR(status.st_mode)) bits |= attributes::Directory;
  if (S_ISREG(status.st_mode)) bits |= attributes::Archive;
  if ((status.st_mode & S_IWUSR) == 0) bits |= attributes::ReadOnly;
  return bits;
}

bool PosixFileSystem::isRootFolder(const QString& folder) {
  return !folder.isEmpty() && folder.count(u'/') == folder.size();
}

QStringList PosixFileSystem::subfolderNames(const QString& folder) {
  QStringList names = readFolder(folder, [](const QString&, unsigned char type, auto status) {
    if (type != DT_UNKNOWN) return type == DT_DIR;
    struct stat result {};
    return status(AT_SYMLINK_NOFOLLOW, result) && S_ISDIR(result.st_mode);
  });
  SortAsListed(names);
  return names;
}

QStringList PosixFileSystem::fileNames(const QString& folder, const QString& pattern) {
  QStringList names = readFolder(folder, [&](const QString& name, unsigned char type, auto status) {
    if (type == DT_DIR || !MatchesWildcard(name, pattern)) return false;
    if (type != DT_LNK && type != DT_UNKNOWN) return true;
    struct stat result {};
    return !status(0, result) || !S_ISDIR(result.st_mode);
  });
  SortAsListed(names);
  return names;
}

bool PosixFileSystem::isExistingFile(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  struct stat status {};
  return !native.isEmpty() && ::stat(native.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace ferrowend
