#include "platform/PosixFileSystem.h"

#include "platform/Failure.h"
#include "platform/FolderListing.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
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

class OpenFolder {
 public:
  explicit OpenFolder(const QString& folder)
      : fd_(::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) throw Failure::fromErrno(errno);
  }
  ~OpenFolder() { ::close(fd_); }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Reads every entry of a folder once, with plain getdents64 calls into a large buffer (opendir would
// add a status read of the folder); what an entry's type leaves open is asked relative to the open
// folder, which spares the kernel the walk along the whole path.
template <class Keep>
QStringList readFolder(const QString& folder, Keep keep) {
  const OpenFolder open(folder);
  alignas(dirent64) char buffer[32768];
  QStringList names;
  for (;;) {
    const ssize_t filled = ::getdents64(open.fd(), buffer, sizeof buffer);
    if (filled < 0) throw Failure::fromErrno(errno);
    if (filled == 0) break;
    for (ssize_t at = 0; at < filled;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      const char* raw = entry->d_name;
      if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0))) continue;
      const auto status = [&](int flags, struct stat& result) {
        return ::fstatat(open.fd(), raw, &result, flags) == 0;
      };
      QString name = QFile::decodeName(raw);
      if (keep(name, entry->d_type, status)) names.append(std::move(name));
    }
  }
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
    if (type == DT_REG) return MatchesWildcard(name, pattern);
    if (type != DT_LNK && type != DT_UNKNOWN) return false;
    struct stat result {};
    return MatchesWildcard(name, pattern) && status(0, result) && S_ISREG(result.st_mode);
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
