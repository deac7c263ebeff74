/*
 * Keeps bytes in a temporary file that has no name, opened only at the first append. append writes
 * at offset size_ and moves size_ on by what was written. drainInto reads from offset 0 back to
 * size_ and then clears, so each batch of rows starts again at offset 0. A failure is kept as text
 * for errorString().
 */
#include "cli/SpillFile.h"

#include "platform/Failure.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace ferrowend::cli {
namespace {

constexpr std::size_t BlockSize = 1 << 20;

}  // namespace

SpillFile::~SpillFile() {
  if (handle_ >= 0) ::close(handle_);
}

bool SpillFile::create() {
  const QByteArray folder = QFile::encodeName(QDir::tempPath());
  // O_TMPFILE makes a file with no name inside the folder, which disappears when its descriptor
  // closes.
  handle_ = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // A file system without unnamed files gets a named one, unlinked before anything is written to it.
  if (handle_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    QByteArray name = folder + "/ferrowend-rows-XXXXXX";
    handle_ = ::mkostemp(name.data(), O_CLOEXEC);
    // Unlinking at once removes the name; the open descriptor keeps the file alive.
    if (handle_ >= 0) ::unlink(name.constData());
  }
  if (handle_ < 0) error_ = Failure::fromErrno(errno).description();
  return handle_ >= 0;
}

std::size_t SpillFile::append(const char* data, std::size_t size) {
  if (handle_ < 0 && !create()) return 0;
  std::size_t done = 0;
  while (done < size) {
    // The explicit offset appends after the bytes already kept; a short write loops for the rest.
    const ssize_t wrote = ::pwrite(handle_, data + done, size - done, static_cast<off_t>(size_ + done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // A write that reports zero bytes is taken as a full folder.
      error_ = Failure::fromErrno(wrote < 0 ? errno : ENOSPC).description();
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  // Only the bytes written are counted, so a partial append keeps its prefix in order.
  size_ += done;
  return done;
}

bool SpillFile::drainInto(const std::function<bool(const char*, std::size_t)>& write) {
  // The buffer is at most 1 MiB; with nothing held it is empty and the loop never runs.
  std::string block(std::min(size_, BlockSize), '\0');
  bool readBack = true;
  for (std::size_t done = 0; done < size_;) {
    const ssize_t got =
        ::pread(handle_, block.data(), std::min(size_ - done, block.size()), static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error_ = Failure::fromErrno(got < 0 ? errno : EIO).description();
      readBack = false;
      break;
    }
    // A refusal by `write` ends the drain early but still counts as read back.
    if (!write(block.data(), static_cast<std::size_t>(got))) break;
    done += static_cast<std::size_t>(got);
  }
  clear();
  return readBack;
}

void SpillFile::clear() {
  // The blocks go back to the folder at once; the next file's rows start again at the beginning.
  if (handle_ >= 0 && size_ > 0 && ::ftruncate(handle_, 0) != 0) {
    ::close(handle_);
    handle_ = -1;
  }
  size_ = 0;
}

}  // namespace ferrowend::cli
