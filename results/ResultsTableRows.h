#pragma once

#include "platform/Pacing.h"
#include "results/ResultsBatch.h"
#include "search/RowSink.h"

#include <QElapsedTimer>
#include <QString>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace ferrowend {

class ResultsTableModel;

// The run's rows on their way into the results table. A file's rows wait in a batch; committed files go
// in together, as one insertion, when a frame has passed since the last one, when many rows wait, or
// when flushed. Whatever
// reads or changes the table while a run yields flushes first.
class ResultsTableRows : public RowSink {
 public:
  // Committed rows past this many go in at once: an insertion costs the same for ten rows or a
  // hundred thousand, and waiting rows would hold their batches' memory besides the table's.
  static constexpr qsizetype FlushRows = 65536;

  explicit ResultsTableRows(ResultsTableModel& table, int frameMs = FrameMs)
      : table_(table), frameMs_(frameMs) {}

  // Empties the table and drops every row not yet in it.
  void clear() override;
  void beginFile(int position, const QString& path) override;
  void append(const ChunkView& chunk, const SnippetRef& snippet) override;
  // Rows searched ahead come packed as the batches keep them, so a file's rows join its batch in one copy.
  std::shared_ptr<const RowRenderer> renderer() const override;
  void appendRendered(std::string_view block, std::size_t rows, bool willCommit) override;
  void commit() override;
  void discard() override;

  // Every committed row goes into the table now.
  void flush();
  // A run has ended: its rows go in, and the batches kept for the next files are freed.
  void finishRun();
  qsizetype pendingRows() const { return pendingRows_; }

 private:
  // A file begun and not yet committed. A run started while another one yields opens its files above
  // the outer run's, so each file's rows keep their own path.
  struct OpenFile {
    QString path;
    ResultsBatch rows;
    bool cleared = false;  // the table was emptied while the file was open: none of its rows go in
  };

  ResultsBatch spareBatch();

  ResultsTableModel& table_;
  const int frameMs_;
  std::vector<OpenFile> open_;
  // The first `committed_` hold committed files in order; the rest are empty, kept for their capacity.
  std::vector<ResultsBatch> batches_;
  std::size_t committed_ = 0;
  qsizetype pendingRows_ = 0;  // in the committed batches
  QElapsedTimer sinceFlush_;
};

}  // namespace ferrowend
