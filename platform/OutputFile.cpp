#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace ferrowend {
namespace {

std::optional<QString> FindSameFile(const struct stat& output, const QStringList& inputs) {
  for (const QString& input : inputs) {
    struct stat status {};
    if (::stat(QFile::encodeName(input).constData(), &status) == 0 && status.st_dev == output.st_dev &&
        status.st_ino == output.st_ino)
      return input;
  }
  return std::nullopt;
}

}  // namespace

bool OutputFile::open() {
  const QByteArray name = QFile::encodeName(path_);
  struct stat status {};
  const bool exists = ::stat(name.constData(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
    if (special_ == SpecialFiles::Refuse) return fail(Failure(QStringLiteral("Not a regular file")));
    return openInPlace(name);
  }
  // A read-only file is the user's protection; replacing it by a rename would go round it.
  if (exists && S_ISREG(status.st_mode) && ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
    return fail(Failure::fromErrno(errno));
  // Unbuffered, so that every failed write is seen where it happens and not lost in a later flush, which
  // QSaveFile's commit does not check.
  replacement_ = std::make_unique<QSaveFile>(path_);
  if (replacement_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return true;
  return fail(Failure(replacement_->errorString()));
}

// A FIFO that no program reads would hold a plain open until one comes: opened without waiting, it fails
// at once (ENXIO); the writes then wait for the reader, as writes into a pipe do.
bool OutputFile::openInPlace(const QByteArray& name) {
  const int handle = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) return fail(Failure::fromErrno(errno));
  const int flags = ::fcntl(handle, F_GETFL);
  if (flags < 0 || ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(handle);
    return fail(Failure::fromErrno(error));
  }
  into_ = std::make_unique<QFile>();
  if (into_->open(handle, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
    return true;
  ::close(handle);
  return fail(Failure(into_->errorString()));
}

QIODevice& OutputFile::device() {
  if (into_) return *into_;
  return *replacement_;
}

bool OutputFile::write(std::string_view bytes) {
  return WriteAll(device(), bytes) || fail(Failure(device().errorString()));
}

bool OutputFile::commit() {
  if (into_) {
    into_->close();
    return true;
  }
  // QSaveFile ignores a failed sync, and a file system may only then find that the disk is full.
  if (::fsync(replacement_->handle()) != 0 && errno != EINVAL && errno != ENOTSUP) {
    const int error = errno;
    cancel();
    return fail(Failure::fromErrno(error));
  }
  if (replacement_->commit()) return true;
  return fail(Failure(replacement_->errorString()));
}

void OutputFile::cancel() {
  if (into_) {
    into_->close();
    return;
  }
  replacement_->cancelWriting();
  replacement_->commit();
}

bool OutputFile::fail(Failure failure) {
  failure_ = std::move(failure);
  return false;
}

bool WriteAll(QIODevice& device, std::string_view bytes) {
  // A short write sets no error (a full disk or a size limit takes part of a block); the next names the
  // cause.
  while (!bytes.empty()) {
    const qint64 wrote = device.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

void WriteWholeFile(const QString& path, std::string_view bytes, OutputFile::SpecialFiles special) {
  OutputFile file(path, special);
  if (!file.open() || !file.write(bytes) || !file.commit()) throw file.failure();
}

std::optional<QString> InputThatIsOutput(const QString& output, const QStringList& inputs) {
  struct stat status {};
  if (::stat(QFile::encodeName(output).constData(), &status) != 0) return std::nullopt;
  return FindSameFile(status, inputs);
}

std::optional<QString> InputThatIsOutput(int outputHandle, const QStringList& inputs) {
  struct stat status {};
  if (::fstat(outputHandle, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FindSameFile(status, inputs);
}

void ReportFailedWritesAsFailures() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

void RestoreWriteSignals() {
  std::signal(SIGXFSZ, SIG_DFL);
  std::signal(SIGPIPE, SIG_DFL);
}

}  // namespace ferrowend
