/*
 * Loads a whole file for FileBytes: a non-empty regular file is mapped read-only, and anything
 * else, or a file whose mapping fails, is read in 64 KiB blocks into a string. Descriptor closes
 * the file on every exit, throws included; a mapping stays usable after its file is closed.
 */
#include "platform/FileBytes.h"

#include "platform/Failure.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace ferrowend {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string readAll(int fd) {
  std::string data;
  char block[1 << 16];
  while (true) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got == 0) return data;
    if (got < 0) {
      // A read interrupted by a signal is retried instead of failing.
      if (errno == EINTR) continue;
      throw Failure::fromErrno(errno);
    }
    data.append(block, static_cast<std::size_t>(got));
  }
}

}  // namespace

FileBytes::FileBytes(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // An empty encoded name is reported as a missing file.
  if (name.isEmpty()) throw Failure::fromErrno(ENOENT);
  Descriptor fd(::open(name.constData(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throw Failure::fromErrno(errno);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) throw Failure::fromErrno(errno);
  // A folder opens read-only but has no bytes, so it is refused.
  if (S_ISDIR(status.st_mode)) throw Failure::fromErrno(EISDIR);

  // A zero size cannot be mapped, so empty regular files, like pipes and devices, go through
  // readAll.
  if (S_ISREG(status.st_mode) && status.st_size > 0) {
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (mapping != MAP_FAILED) {
      ::madvise(mapping, size, MADV_SEQUENTIAL | MADV_WILLNEED);
      mapping_ = mapping;
      mappedSize_ = size;
      view_ = std::string_view(static_cast<const char*>(mapping), size);
      return;
    }
  }
  // Also reached when mmap fails, so a file always has bytes unless reading throws.
  buffer_ = readAll(fd.get());
  view_ = buffer_;
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : mapping_(other.mapping_), mappedSize_(other.mappedSize_), buffer_(std::move(other.buffer_)) {
  // A moved string may keep short contents inside itself at a new address, so the view is rebuilt
  // from this object's buffer.
  view_ = mapping_ ? other.view_ : std::string_view(buffer_);
  // The moved-from object is left owning nothing, so its destructor does not unmap the pages.
  other.mapping_ = nullptr;
  other.mappedSize_ = 0;
  other.view_ = {};
}

FileBytes::~FileBytes() {
  if (mapping_) ::munmap(mapping_, mappedSize_);
}

}  // namespace ferrowend
