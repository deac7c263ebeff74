#include "cli/ResultsTextWriter.h"

#include "platform/Failure.h"

#include <QFileDevice>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace ferrowend::cli {
namespace {
using namespace Qt::Literals::StringLiterals;

constexpr std::size_t FlushSize = 1 << 18;

}  // namespace

ResultsTextWriter::ResultsTextWriter(QIODevice& device, RowFormat format)
    : device_(device), layout_(MakeRowLayout(format)), buffer_(FlushSize * 2, '\0') {
  const auto* file = qobject_cast<QFileDevice*>(&device);
  const int handle = file ? file->handle() : -1;
  struct stat output {};
  if (handle < 0 || ::fstat(handle, &output) != 0 || !S_ISREG(output.st_mode)) return;
  const int flags = ::fcntl(handle, F_GETFL);
  if (flags < 0 || ((flags & O_ACCMODE) != O_WRONLY && (flags & O_ACCMODE) != O_RDWR)) return;
  // Messages written into the same file would land among the rows, and a cut would take them too.
  struct stat messages {};
  if (::fstat(STDERR_FILENO, &messages) == 0 && messages.st_dev == output.st_dev &&
      messages.st_ino == output.st_ino)
    return;
  appends_ = (flags & O_APPEND) != 0;
  const off_t offset = ::lseek(handle, 0, SEEK_CUR);
  // Rows written over older text (as with 1<>) could not give it back when cut.
  if (!appends_ && (offset < 0 || offset < output.st_size)) return;
  start_ = appends_ ? output.st_size : offset;
  cutHandle_ = handle;
}

void ResultsTextWriter::clear() {
  spill_.clear();
  used_ = 0;
  kept_ = written_;
  wroteRows_ = committedRows_ = written_ > 0;
}

void ResultsTextWriter::beginFile(int position, const QString& path) {
  position_ = position;
  file_ = path;
  fileCellMade_ = false;
}

// Made at the file's first row or caption: most files of a search for a rare term have none, and rows
// made ahead carry their path already.
const std::string& ResultsTextWriter::fileCell() {
  if (!fileCellMade_) {
    fileCell_ = layout_->fileCell(position_, file_);
    fileCellMade_ = true;
  }
  return fileCell_;
}

void ResultsTextWriter::append(const ChunkView& chunk, const SnippetRef& snippet) {
  if (failed_) return;
  const std::string& file = fileCell();
  const std::size_t longest = layout_->rowCapacity(file, snippet);
  if (!wroteRows_) writeCaption(SnippetValueSize(snippet) == 0);
  if (used_ + longest > buffer_.size()) buffer_.resize(used_ + longest + FlushSize);
  used_ = static_cast<std::size_t>(layout_->render(buffer_.data() + used_, file, chunk, snippet) -
                                   buffer_.data());
  if (used_ >= FlushSize) makeRoom();
}

std::shared_ptr<const RowRenderer> ResultsTextWriter::renderer() const {
  return layout_;
}

void ResultsTextWriter::appendRendered(std::string_view block, std::size_t rows, bool willCommit) {
  if (failed_ || rows == 0) return;
  // A rendered row ends in its value's dots, so its value cell is never empty.
  if (!wroteRows_) writeCaption(false);
  if (willCommit) {
    appendCommitted(block);
    return;
  }
  // Taken in pieces no larger than a row's worth of buffer growth, so the rows are written, held or
  // spilled at the same bounds as rows appended one by one.
  while (!block.empty() && !failed_) {
    const std::size_t piece = std::min(block.size(), FlushSize);
    if (used_ + piece > buffer_.size()) buffer_.resize(used_ + piece + FlushSize);
    std::memcpy(buffer_.data() + used_, block.data(), piece);
    used_ += piece;
    block.remove_prefix(piece);
    if (used_ >= FlushSize) makeRoom();
  }
}

// Rows that nothing will take back need not be held or spilled, whatever the output: they join the
// committed ones, and a large block goes out as it is, without a copy.
void ResultsTextWriter::appendCommitted(std::string_view block) {
  if (spill_.size() > 0) copySpillOut();
  if (used_ + block.size() <= FlushSize) {
    std::memcpy(buffer_.data() + used_, block.data(), block.size());
    used_ += block.size();
  } else if (writeOut(used_)) {
    writeBytes(block.data(), block.size());
  }
  kept_ = end();
}

void ResultsTextWriter::writeCaption(bool valueEmpty) {
  const std::string& file = fileCell();
  const std::size_t longest = layout_->captionCapacity(file);
  if (used_ + longest > buffer_.size()) buffer_.resize(used_ + longest + FlushSize);
  used_ =
      static_cast<std::size_t>(layout_->caption(buffer_.data() + used_, file, valueEmpty) - buffer_.data());
  wroteRows_ = true;
}

void ResultsTextWriter::commit() {
  spillFailed_ = false;
  committedRows_ = wroteRows_;
  if (failed_) return;
  if (spill_.size() > 0) copySpillOut();
  kept_ = end();
  if (cutHandle_ < 0 && used_ >= FlushSize) writeOut(used_);
}

void ResultsTextWriter::discard() {
  spillFailed_ = false;
  takeBack();
  wroteRows_ = committedRows_;
}

bool ResultsTextWriter::flush() {
  takeBack();
  wroteRows_ = committedRows_;
  writeOut(used_);
  return !failed_;
}

void ResultsTextWriter::makeRoom() {
  if (failed_) return;
  if (cutHandle_ >= 0) {
    writeOut(used_);
  } else if (!spillFailed_ && end() - kept_ >= HoldBound && writeOut(kept_ - written_)) {
    spill();
  }
}

bool ResultsTextWriter::writeBytes(const char* data, std::size_t size) {
  // A short write is not a failure yet (a full disk takes part of a block); the next write names the cause.
  for (std::size_t done = 0; !failed_ && done < size;) {
    errno = 0;
    const qint64 wrote = device_.write(data + done, static_cast<qint64>(size - done));
    if (wrote <= 0) {
      readerGone_ = errno == EPIPE;
      fail(device_.errorString());
    } else {
      done += static_cast<std::size_t>(wrote);
      written_ += static_cast<std::size_t>(wrote);
    }
  }
  return !failed_;
}

bool ResultsTextWriter::writeOut(std::size_t size) {
  if (failed_ || !writeBytes(buffer_.data(), size)) return false;
  dropFront(size);
  return true;
}

void ResultsTextWriter::dropFront(std::size_t size) {
  std::memmove(buffer_.data(), buffer_.data() + size, used_ - size);
  used_ -= size;
}

// Only the current file's rows are in the buffer here, so spilled rows always follow what went out.
void ResultsTextWriter::spill() {
  const std::size_t size = used_;
  const std::size_t moved = spill_.append(buffer_.data(), size);
  dropFront(moved);
  // The rest stays in memory; the next file tries the temporary folder again.
  spillFailed_ = moved < size;
}

void ResultsTextWriter::copySpillOut() {
  if (!spill_.drainInto([this](const char* data, std::size_t size) { return writeBytes(data, size); }))
    fail(u"rows held in the temporary folder could not be read back: "_s + spill_.errorString());
}

void ResultsTextWriter::takeBack() {
  spill_.clear();
  if (kept_ >= written_) {
    used_ = kept_ - written_;
    return;
  }
  used_ = 0;
  if (!failed_) cutOutputBack();
}

// Only this writer wrote past the committed rows, so the file is cut back to them; when the file is not
// the size this writer made it, someone else wrote there too, and cutting would take their bytes.
void ResultsTextWriter::cutOutputBack() {
  const qint64 target = start_ + static_cast<qint64>(kept_);
  struct stat output {};
  if (::fstat(cutHandle_, &output) != 0) {
    fail(Failure::fromErrno(errno).description());
  } else if (output.st_size != start_ + static_cast<qint64>(written_)) {
    fail(
        u"written to by another program meanwhile, so the rows of a file that failed cannot be taken back"_s);
  } else if (::ftruncate(cutHandle_, static_cast<off_t>(target)) != 0) {
    fail(Failure::fromErrno(errno).description());
  } else if (!device_.seek(target)) {
    fail(device_.errorString());
  } else {
    written_ = kept_;
  }
}

void ResultsTextWriter::fail(const QString& cause) {
  failed_ = true;
  error_ = cause;
}

}  // namespace ferrowend::cli
