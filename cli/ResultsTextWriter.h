#pragma once

#include "search/RowSink.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <string>

namespace ferrowend::cli {

// The run's rows as the results text file, streamed: always UTF-8 without a byte-order mark. Nothing is
// written before the first row. A write failure is kept and ends the writing; the caller asks for it at
// the end.
class ResultsTextWriter : public RowSink {
 public:
  explicit ResultsTextWriter(QIODevice& device);

  // A stream cannot take back what it wrote: only rows still held are dropped.
  void clear() override;
  void beginFile(const QString& path) override;
  // Rows are held until their file is committed, so that a file's rows can still be taken back.
  void append(const ChunkView& chunk, const SnippetRef& snippet) override;
  void commit() override;
  void discard() override;

  // Writes out the committed rows; false when any write failed.
  bool flush();
  bool wroteRows() const { return committedRows_; }
  // The cause of the first failed write, as the device told it then.
  QString errorString() const { return error_; }
  // The file list entry the run is in, as its beginFile named it.
  const QString& currentFile() const { return file_; }

 private:
  QIODevice& device_;
  // Rows are built in place: the buffer grows to hold the longest row, and is flushed in large writes.
  std::string buffer_;
  std::size_t used_ = 0;
  std::size_t committed_ = 0;
  QString file_;
  QByteArray fileUtf8_;
  bool wroteRows_ = false;
  bool committedRows_ = false;
  bool flushedRows_ = false;  // the caption line is out, and cannot be taken back
  bool failed_ = false;
  QString error_;
};

}  // namespace ferrowend::cli
