#include "cli/ResultsTextWriter.h"

#include "output/ResultsTextLayout.h"
#include "platform/Utf8Text.h"
#include "search/ResultRow.h"

#include <cstring>

namespace ferrowend::cli {
namespace {

constexpr std::size_t FlushSize = 1 << 18;

struct SnippetCell {
  const ChunkView& chunk;
  const SnippetRef& snippet;
};

// UTF-8 into a buffer that the caller has made large enough for the line.
struct Utf8Line {
  char* out;

  static bool isEmpty(QStringView text) { return text.isEmpty(); }
  static bool isEmpty(QByteArrayView bytes) { return bytes.isEmpty(); }
  static bool isEmpty(const SnippetCell& cell) { return SnippetValueSize(cell.snippet) == 0; }
  void text(QStringView text) { out = AppendUtf8(out, text); }
  void text(QByteArrayView utf8) {
    std::memcpy(out, utf8.data(), static_cast<std::size_t>(utf8.size()));
    out += utf8.size();
  }
  void text(const SnippetCell& cell) { out = RenderSnippetUtf8(out, cell.chunk, cell.snippet); }
  void ascii(std::string_view bytes) {
    std::memcpy(out, bytes.data(), bytes.size());
    out += bytes.size();
  }
};

using Lines = ResultsTextLines<Utf8Line>;

constexpr std::size_t CaptionLineCapacity =
    3 * (std::size(FileCaption) + std::size(ValueCaption)) + Lines::LayoutBytes(2);

}  // namespace

ResultsTextWriter::ResultsTextWriter(QIODevice& device) : device_(device), buffer_(FlushSize * 2, '\0') {}

void ResultsTextWriter::clear() {
  used_ = committed_ = 0;
  wroteRows_ = committedRows_ = flushedRows_;
}

void ResultsTextWriter::beginFile(const QString& path) {
  file_ = path;
  fileUtf8_ = path.toUtf8();
}

void ResultsTextWriter::append(const ChunkView& chunk, const SnippetRef& snippet) {
  if (failed_) return;
  const std::size_t longest = CaptionLineCapacity + static_cast<std::size_t>(fileUtf8_.size()) +
                              static_cast<std::size_t>(SnippetUtf8Capacity(snippet)) + Lines::LayoutBytes(2);
  if (used_ + longest > buffer_.size()) buffer_.resize(used_ + longest + FlushSize);

  Utf8Line line{buffer_.data() + used_};
  Lines lines(line);
  const QByteArrayView file(fileUtf8_);
  const SnippetCell value{chunk, snippet};
  if (!wroteRows_) {
    lines.caption(QStringView(FileCaption), file);
    lines.caption(QStringView(ValueCaption), value);
    lines.endLine();
    wroteRows_ = true;
  }
  lines.cell(file);
  lines.cell(value);
  lines.endLine();
  used_ = static_cast<std::size_t>(line.out - buffer_.data());
}

void ResultsTextWriter::commit() {
  committed_ = used_;
  committedRows_ = wroteRows_;
  if (committed_ >= FlushSize) flush();
}

void ResultsTextWriter::discard() {
  used_ = committed_;
  wroteRows_ = committedRows_;
}

bool ResultsTextWriter::flush() {
  // A short write is not a failure yet (a full disk takes part of a block); the next write names the cause.
  for (std::size_t done = 0; !failed_ && done < committed_;) {
    const qint64 wrote = device_.write(buffer_.data() + done, static_cast<qint64>(committed_ - done));
    if (wrote <= 0) {
      failed_ = true;
      error_ = device_.errorString();
    } else {
      done += static_cast<std::size_t>(wrote);
      flushedRows_ = true;
    }
  }
  // Rows not yet committed stay, at the front.
  buffer_.erase(0, committed_);
  if (buffer_.size() < FlushSize * 2) buffer_.resize(FlushSize * 2);
  used_ -= committed_;
  committed_ = 0;
  return !failed_;
}

}  // namespace ferrowend::cli
