#pragma once

#include "cli/RowLayout.h"
#include "cli/SpillFile.h"
#include "search/RowSink.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace ferrowend::cli {

// The run's rows as the results text file, or as JSON Lines, streamed: always UTF-8 without a byte-order
// mark. Nothing is written before the first row. A write failure is kept and ends the writing; the caller
// asks for it at the end.
//
// A discarded file's rows never stay in the output, and memory stays flat however many rows a file has.
// Into a regular file that only this writer writes, rows go straight out and a discard cuts the file back
// to where the file's rows began. Into anything else (pipe, FIFO, terminal, device) a file's rows are held
// until its commit: in memory up to HoldBound, past it in a SpillFile. When no spill file can be had the
// rows stay in memory: the output is still right, only larger files cost more memory.
class ResultsTextWriter : public RowSink {
 public:
  static constexpr std::size_t HoldBound = std::size_t(8) << 20;

  explicit ResultsTextWriter(QIODevice& device, RowFormat format = RowFormat::Text);

  // Rows already out in a stream stay: only rows still held are dropped.
  void clear() override;
  void beginFile(int position, const QString& path) override;
  void append(const ChunkView& chunk, const SnippetRef& snippet) override;
  // Renders a file's rows on any thread as the bytes append writes for them.
  std::shared_ptr<const RowRenderer> renderer() const override;
  void appendRendered(std::string_view block, std::size_t rows, bool willCommit) override;
  void commit() override;
  void discard() override;

  // Ends the writing: the committed rows go out, those of a file never committed are dropped; false when
  // any write failed.
  bool flush();
  bool wroteRows() const { return committedRows_; }
  // A write failed: no row can reach the output any more.
  bool failed() const { return failed_; }
  // The write failed because the output is a pipe whose reader has gone.
  bool readerGone() const { return readerGone_; }
  // The cause of the first failed write, as the device told it then.
  QString errorString() const { return error_; }
  // The file list entry the run is in, as its beginFile named it.
  const QString& currentFile() const { return file_; }

 private:
  const std::string& fileCell();
  void appendCommitted(std::string_view block);
  void writeCaption(bool valueEmpty);
  void makeRoom();
  bool writeBytes(const char* data, std::size_t size);
  bool writeOut(std::size_t size);
  void dropFront(std::size_t size);
  void spill();
  void copySpillOut();
  void takeBack();
  void cutOutputBack();
  void fail(const QString& cause);
  std::size_t end() const { return written_ + spill_.size() + used_; }

  QIODevice& device_;
  std::shared_ptr<const RowLayout> layout_;
  // Set when rows may go out before their commit: the output is a regular file that can be cut back.
  int cutHandle_ = -1;
  bool appends_ = false;  // O_APPEND: every write lands at the end whatever the offset
  qint64 start_ = 0;      // where the first byte lands in the output
  // Rows are built in place: the buffer grows to hold the longest row, and is written in large writes.
  std::string buffer_;
  std::size_t used_ = 0;
  // Counted from the run's first byte: what the device took, and the end of the committed rows. Between
  // them come the spilled rows, then the buffer's.
  std::size_t written_ = 0;
  std::size_t kept_ = 0;
  SpillFile spill_;
  bool spillFailed_ = false;
  int position_ = 0;
  QString file_;
  std::string fileCell_;
  bool fileCellMade_ = false;
  bool wroteRows_ = false;
  bool committedRows_ = false;
  bool failed_ = false;
  bool readerGone_ = false;
  QString error_;
};

}  // namespace ferrowend::cli
