#include "platform/FileReader.h"

#include "platform/Failure.h"
#include "platform/FolderReuse.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace ferrowend {
namespace {

constexpr std::size_t LargeFile = std::size_t{1} << 20;
constexpr std::size_t LargestSkip = std::size_t{1} << 62;

}  // namespace

FileReader::FileReader(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  if (name.isEmpty()) throw Failure::fromErrno(ENOENT);
  // Without O_NONBLOCK a FIFO blocks here until a writer comes, for ever when none does.
  fd_ = OpenInFolder(name.constData(), static_cast<std::size_t>(name.size()),
                     O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) throw Failure::fromErrno(errno);
  struct stat status {};
  if (::fstat(fd_, &status) != 0) {
    const int error = errno;
    ::close(fd_);
    throw Failure::fromErrno(error);
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(fd_);
    if (S_ISDIR(status.st_mode)) throw Failure::fromErrno(EISDIR);
    // A device or a FIFO may never end (/dev/zero) or never answer: only regular files hold text.
    throw Failure(QString::fromUtf16(NotRegularFileDescription));
  }
  sizeHint_ = static_cast<std::size_t>(status.st_size);
  // Wider read-ahead pays only where the default window is a small part of the file.
  if (sizeHint_ >= LargeFile) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

FileReader::~FileReader() {
  ::close(fd_);
}

std::size_t FileReader::read(char* into, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = ::read(fd_, into + filled, size - filled);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw Failure::fromErrno(errno);
    }
    filled += static_cast<std::size_t>(got);
    offset_ += static_cast<std::size_t>(got);
    // A short read that reaches the size seen at opening is the end: asking again would only return 0.
    if (filled < size && offset_ == sizeHint_) break;
  }
  return filled;
}

void FileReader::skip(std::size_t size) {
  // Past the end a later read returns nothing, as reading over the rest would leave it.
  const off_t to = ::lseek(fd_, static_cast<off_t>(std::min(size, LargestSkip)), SEEK_CUR);
  if (to < 0) throw Failure::fromErrno(errno);
  offset_ = static_cast<std::size_t>(to);
}

}  // namespace ferrowend
