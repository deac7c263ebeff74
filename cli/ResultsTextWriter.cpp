#include "cli/ResultsTextWriter.h"

#include "platform/CodePage1252.h"

namespace ferrowend::cli {
namespace {

constexpr qsizetype FlushSize = 1 << 18;

}  // namespace

ResultsTextWriter::ResultsTextWriter(QIODevice& device) : device_(device) {
  buffer_.reserve(FlushSize + 4096);
  for (int b = 0; b < 256; ++b) {
    const QByteArray utf8 = QString(QChar(cp1252::toUnicode(static_cast<unsigned char>(b)))).toUtf8();
    Utf8Char& out = singleByteUtf8_[static_cast<std::size_t>(b)];
    out.size = static_cast<int>(utf8.size());
    for (int k = 0; k < out.size; ++k) out.bytes[static_cast<std::size_t>(k)] = utf8[k];
  }
}

void ResultsTextWriter::appendSnippetText(const ChunkView& chunk, const SnippetRef& snippet) {
  if (!chunk.isSingleByte()) {
    buffer_.append(chunk.units().mid(snippet.start, snippet.length).toUtf8());
    return;
  }
  const std::string_view bytes =
      chunk.bytes().substr(static_cast<std::size_t>(snippet.start), static_cast<std::size_t>(snippet.length));
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      buffer_.append(c);
    } else {
      const Utf8Char& u = singleByteUtf8_[b];
      buffer_.append(u.bytes.data(), u.size);
    }
  }
}

void ResultsTextWriter::writeRow(const QString& file, const ChunkView& chunk, const SnippetRef& snippet) {
  if (failed_) return;
  if (!wroteRows_) {
    appendLiteral("File\tValue\t\r\n");
    wroteRows_ = true;
  }
  if (file.constData() != lastFile_.constData() || file != lastFile_) {
    lastFile_ = file;
    lastFileUtf8_ = file.toUtf8();
  }
  buffer_.append(lastFileUtf8_);
  buffer_.append('\t');
  if (snippet.leadingDots) appendLiteral("...");
  appendSnippetText(chunk, snippet);
  appendLiteral("...\t\r\n");
  if (buffer_.size() >= FlushSize) flush();
}

bool ResultsTextWriter::flush() {
  if (!failed_ && !buffer_.isEmpty()) {
    failed_ = device_.write(buffer_) != buffer_.size();
  }
  buffer_.resize(0);  // keeps the capacity
  return !failed_;
}

}  // namespace ferrowend::cli
