#pragma once

#include "search/ResultsBatch.h"
#include "search/RowSink.h"

namespace ferrowend {

class ResultsTableModel;

// The run's rows on their way into the results table: a file's rows wait in a batch and go in as one
// insertion when the file is done.
class ResultsTableRows : public RowSink {
 public:
  explicit ResultsTableRows(ResultsTableModel& table) : table_(table) {}

  void clear() override;
  void beginFile(const QString& path) override { path_ = path; }
  void append(const ChunkView& chunk, const SnippetRef& snippet) override {
    pending_.add(path_, chunk, snippet);
  }
  void commit() override;
  void discard() override { pending_ = ResultsBatch(); }

 private:
  ResultsTableModel& table_;
  QString path_;
  ResultsBatch pending_;
};

}  // namespace ferrowend
