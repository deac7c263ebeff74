#include "cli/ResultsTextWriter.h"

#include "platform/CodePage1252.h"

#include <cstring>

namespace ferrowend::cli {
namespace {

constexpr std::size_t FlushSize = 1 << 18;
constexpr char Caption[] = "File\tValue\t\r\n";
constexpr char Dots[] = "...";
constexpr char RowEnd[] = "...\t\r\n";
constexpr std::size_t MaxUtf8PerCharacter = 3;

template <std::size_t N>
char* put(char* out, const char (&text)[N]) {
  std::memcpy(out, text, N - 1);
  return out + N - 1;
}

}  // namespace

ResultsTextWriter::ResultsTextWriter(QIODevice& device) : device_(device), buffer_(FlushSize * 2, '\0') {
  for (int b = 0; b < 256; ++b) {
    const QByteArray utf8 = QString(QChar(cp1252::toUnicode(static_cast<unsigned char>(b)))).toUtf8();
    Utf8Char& out = singleByteUtf8_[static_cast<std::size_t>(b)];
    out.size = static_cast<std::size_t>(utf8.size());
    std::memcpy(out.bytes.data(), utf8.constData(), out.size);
  }
}

char* ResultsTextWriter::appendSnippetText(char* out, const ChunkView& chunk,
                                           const SnippetRef& snippet) const {
  if (!chunk.isSingleByte()) {
    const QByteArray utf8 = chunk.units().mid(snippet.start, snippet.length).toUtf8();
    std::memcpy(out, utf8.constData(), static_cast<std::size_t>(utf8.size()));
    return out + utf8.size();
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.bytes().data()) + snippet.start;
  for (qsizetype i = 0; i < snippet.length; ++i) {
    const unsigned char b = bytes[i];
    if (b < 0x80) {
      *out++ = static_cast<char>(b);
    } else {
      const Utf8Char& u = singleByteUtf8_[b];
      std::memcpy(out, u.bytes.data(), MaxUtf8PerCharacter);
      out += u.size;
    }
  }
  return out;
}

void ResultsTextWriter::writeRow(const QString& file, const ChunkView& chunk, const SnippetRef& snippet) {
  if (failed_) return;
  if (file.constData() != lastFile_.constData() || file != lastFile_) {
    lastFile_ = file;
    lastFileUtf8_ = file.toUtf8();
  }
  const std::size_t longest = sizeof Caption + static_cast<std::size_t>(lastFileUtf8_.size()) + sizeof Dots +
                              static_cast<std::size_t>(snippet.length) * MaxUtf8PerCharacter + sizeof RowEnd;
  if (used_ + longest > buffer_.size()) buffer_.resize(used_ + longest + FlushSize);

  char* out = buffer_.data() + used_;
  if (!wroteRows_) {
    out = put(out, Caption);
    wroteRows_ = true;
  }
  std::memcpy(out, lastFileUtf8_.constData(), static_cast<std::size_t>(lastFileUtf8_.size()));
  out += lastFileUtf8_.size();
  *out++ = '\t';
  if (snippet.leadingDots) out = put(out, Dots);
  out = appendSnippetText(out, chunk, snippet);
  out = put(out, RowEnd);
  used_ = static_cast<std::size_t>(out - buffer_.data());
}

void ResultsTextWriter::commitRows() {
  committed_ = used_;
  committedRows_ = wroteRows_;
  if (committed_ >= FlushSize) flush();
}

void ResultsTextWriter::discardRows() {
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
