#include "platform/FileReader.h"

#include "platform/Failure.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace ferrowend {

FileReader::FileReader(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  if (name.isEmpty()) throw Failure::fromErrno(ENOENT);
  fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw Failure::fromErrno(errno);
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || S_ISDIR(status.st_mode)) {
    const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    ::close(fd_);
    throw Failure::fromErrno(error);
  }
  if (S_ISREG(status.st_mode)) {
    sizeHint_ = static_cast<std::size_t>(status.st_size);
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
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
  }
  return filled;
}

std::string FileReader::readAll() {
  std::string data;
  // Special files report no size; they grow the buffer as they go.
  std::size_t step = sizeHint_ > 0 ? sizeHint_ + 1 : std::size_t{1} << 16;
  while (true) {
    const std::size_t old = data.size();
    data.resize(old + step);
    const std::size_t got = read(data.data() + old, step);
    data.resize(old + got);
    if (got < step) return data;
    step = std::size_t{1} << 16;
  }
}

}  // namespace ferrowend
