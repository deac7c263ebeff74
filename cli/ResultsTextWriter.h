#pragma once

#include "search/ChunkView.h"
#include "search/Snippet.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <array>
#include <string>

namespace ferrowend::cli {

// Streams result rows in the results text layout (caption line, a TAB after every cell, CR LF), always
// UTF-8 without a byte-order mark. Nothing is written before the first row. A write failure is kept and
// ends the writing; the caller asks for it at the end.
class ResultsTextWriter {
 public:
  explicit ResultsTextWriter(QIODevice& device);

  // Rows are held until they are committed, so that a file's rows can still be taken back.
  void writeRow(const QString& file, const ChunkView& chunk, const SnippetRef& snippet);
  void commitRows();
  // Drops the rows written since the last commit.
  void discardRows();
  // Writes out the committed rows; false when any write failed.
  bool flush();
  bool wroteRows() const { return committedRows_; }
  // The cause of the first failed write, as the device told it then.
  QString errorString() const { return error_; }

 private:
  struct Utf8Char {
    std::array<char, 3> bytes;
    std::size_t size;
  };

  char* appendSnippetText(char* out, const ChunkView& chunk, const SnippetRef& snippet) const;

  QIODevice& device_;
  // Rows are built in place: the buffer grows to hold the longest row, and is flushed in large writes.
  std::string buffer_;
  std::size_t used_ = 0;
  std::size_t committed_ = 0;
  std::array<Utf8Char, 256> singleByteUtf8_{};
  QString lastFile_;
  QByteArray lastFileUtf8_;
  bool wroteRows_ = false;
  bool committedRows_ = false;
  bool failed_ = false;
  QString error_;
};

}  // namespace ferrowend::cli
