/*
 * Opens the -o target in one of two ways and hands whichever it opened to the writer through
 * device(). An existing file that is neither regular nor a folder is written in place with a
 * QFile; any other path goes to a QSaveFile that replaces the target only on commit. open() must
 * come first, because device(), commit() and cancel() use the pointer it sets. The file also finds
 * an input that names the same device and inode as the output.
 */
#include "cli/OutputFile.h"

#include "platform/Failure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ferrowend::cli {
namespace {

// stat follows links, so two spellings of one file match; an input that cannot be stat'ed is
// skipped without a report.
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
  struct stat status {};
  const bool exists = ::stat(QFile::encodeName(path_).constData(), &status) == 0;
  // A missing path, a regular file or a folder falls through to the QSaveFile branch below.
  if (exists && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
    special_ = std::make_unique<QFile>(path_);
    if (special_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return true;
    error_ = special_->errorString();
    return false;
  }
  // Unbuffered, so that every failed write is seen where it happens and not lost in a later flush.
  replacement_ = std::make_unique<QSaveFile>(path_);
  if (replacement_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return true;
  error_ = replacement_->errorString();
  return false;
}

QIODevice& OutputFile::device() {
  if (special_) return *special_;
  return *replacement_;
}

bool OutputFile::commit() {
  if (special_) {
    special_->close();
    return true;
  }
  // QSaveFile ignores a failed sync, and a file system may only then find that the disk is full.
  if (::fsync(replacement_->handle()) != 0 && errno != EINVAL && errno != ENOTSUP) {
    error_ = Failure::fromErrno(errno).description();
    // Cancelling and then committing makes QSaveFile drop its temporary file, so the target stays
    // as it was.
    replacement_->cancelWriting();
    replacement_->commit();
    return false;
  }
  if (replacement_->commit()) return true;
  error_ = replacement_->errorString();
  return false;
}

void OutputFile::cancel() {
  if (special_) {
    special_->close();
    return;
  }
  replacement_->cancelWriting();
  replacement_->commit();
}

std::optional<QString> InputThatIsOutput(const QString& output, const QStringList& inputs) {
  struct stat status {};
  // An output that does not exist yet cannot be any input.
  if (::stat(QFile::encodeName(output).constData(), &status) != 0) return std::nullopt;
  return FindSameFile(status, inputs);
}

std::optional<QString> InputThatIsOutput(int outputHandle, const QStringList& inputs) {
  struct stat status {};
  // Only a regular output is compared, so a terminal, pipe or device on standard output matches no
  // input.
  if (::fstat(outputHandle, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FindSameFile(status, inputs);
}

}  // namespace ferrowend::cli
