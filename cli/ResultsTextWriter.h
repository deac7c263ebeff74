#pragma once

#include "search/ChunkView.h"
#include "search/Snippet.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <array>

namespace ferrowend::cli {

// Streams result rows in the results text layout (caption line, a TAB after every cell, CR LF), always
// UTF-8 without a byte-order mark. Nothing is written before the first row. A write failure is kept and
// ends the writing; the caller asks for it at the end.
class ResultsTextWriter {
 public:
  explicit ResultsTextWriter(QIODevice& device);

  void writeRow(const QString& file, const ChunkView& chunk, const SnippetRef& snippet);
  // Writes out what is buffered; false when any write failed.
  bool flush();
  bool wroteRows() const { return wroteRows_; }
  QString errorString() const { return device_.errorString(); }

 private:
  struct Utf8Char {
    std::array<char, 3> bytes;
    int size;
  };

  template <std::size_t N>
  void appendLiteral(const char (&text)[N]) {
    buffer_.append(text, static_cast<qsizetype>(N - 1));
  }
  void appendSnippetText(const ChunkView& chunk, const SnippetRef& snippet);

  QIODevice& device_;
  QByteArray buffer_;
  std::array<Utf8Char, 256> singleByteUtf8_{};
  QString lastFile_;
  QByteArray lastFileUtf8_;
  bool wroteRows_ = false;
  bool failed_ = false;
};

}  // namespace ferrowend::cli
