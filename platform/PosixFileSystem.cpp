#include "platform/PosixFileSystem.h"

#include "platform/Failure.h"
#include "platform/FolderListing.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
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

// One entry of a folder as the directory read gives it.
struct Entry {
  const char* raw;
  unsigned char type;
  int folder;
  // The entry's status, asked relative to the open folder, which spares the kernel the walk along the
  // whole path.
  bool status(int flags, struct stat& result) const { return ::fstatat(folder, raw, &result, flags) == 0; }
};

// Reads every entry of a folder once, with plain getdents64 calls into a large buffer (opendir would
// add a status read of the folder).
class FolderReader {
 public:
  explicit FolderReader(const QString& folder)
      : native_(nativePath(folder)), fd_(::open(native_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) throw Failure::fromErrno(errno);
    if (!native_.endsWith('/')) native_.append('/');
  }
  ~FolderReader() { ::close(fd_); }
  FolderReader(const FolderReader&) = delete;
  FolderReader& operator=(const FolderReader&) = delete;

  // False for a folder that may be listed but not searched: of its entries only the names can be read.
  // Reading "." through the folder needs the same search permission as any of its entries.
  bool entriesHaveStatus() const {
    struct stat result {};
    return ::fstatat(fd_, ".", &result, 0) == 0;
  }

  // True when the entry's full path fits the platform limit, and so can be opened at all.
  bool pathFits(const Entry& entry) const {
    return native_.size() + qsizetype(std::strlen(entry.raw)) < PATH_MAX;
  }

  // The names of the entries that keep(name, entry) takes. A name that is not valid UTF-8 decodes with
  // U+FFFD into a path that opens nothing: it is left out, and told to leftOut when keep takes it.
  template <class Keep>
  QStringList names(const PosixFileSystem::LeftOutName& leftOut, Keep keep) {
    alignas(dirent64) char buffer[32768];
    QStringList names;
    for (;;) {
      const ssize_t filled = ::getdents64(fd_, buffer, sizeof buffer);
      if (filled < 0) throw Failure::fromErrno(errno);
      if (filled == 0) break;
      for (ssize_t at = 0; at < filled;) {
        const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
        at += entry->d_reclen;
        const char* raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0))) continue;
        QString name = QFile::decodeName(raw);
        if (!keep(name, Entry{raw, entry->d_type, fd_})) continue;
        if (name.contains(QChar::ReplacementCharacter) && QFile::encodeName(name) != raw) {
          if (leftOut) leftOut(native_ + raw);
          continue;
        }
        names.append(std::move(name));
      }
    }
    return names;
  }

 private:
  QByteArray native_;  // with a trailing separator
  int fd_;
};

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
  QStringList names = FolderReader(folder).names(leftOut_, [](const QString&, const Entry& entry) {
    if (entry.type != DT_UNKNOWN) return entry.type == DT_DIR;
    struct stat result {};
    return entry.status(AT_SYMLINK_NOFOLLOW, result) && S_ISDIR(result.st_mode);
  });
  SortAsListed(names);
  return names;
}

QStringList PosixFileSystem::fileNames(const QString& folder, const QString& pattern) {
  FolderReader reader(folder);
  // Where no entry's status can be read, no entry passes isExistingFile; elsewhere a regular entry does
  // as long as its path fits, so one check per folder spares a status read per file.
  if (!reader.entriesHaveStatus()) return {};
  QStringList names = reader.names(leftOut_, [&](const QString& name, const Entry& entry) {
    if (entry.type != DT_REG && entry.type != DT_LNK && entry.type != DT_UNKNOWN) return false;
    if (!MatchesWildcard(name, pattern) || !reader.pathFits(entry)) return false;
    if (entry.type == DT_REG) return true;
    struct stat result {};
    return entry.status(0, result) && S_ISREG(result.st_mode);
  });
  SortAsListed(names);
  return names;
}

bool PosixFileSystem::isExistingFile(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  struct stat status {};
  return !native.isEmpty() && ::stat(native.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

void PosixFileSystem::checkFolderReadable(const QString& folder) {
  const QByteArray native = nativePath(folder);
  if (::faccessat(AT_FDCWD, native.constData(), R_OK | X_OK, AT_EACCESS) != 0)
    throw Failure::fromErrno(errno);
  DIR* listing = ::opendir(native.constData());
  if (listing == nullptr) throw Failure::fromErrno(errno);
  ::closedir(listing);
}

}  // namespace ferrowend
