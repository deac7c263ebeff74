#include "search/ResultsTableRows.h"

#include "search/ResultsTableModel.h"

namespace ferrowend {

void ResultsTableRows::clear() {
  pending_ = ResultsBatch();
  table_.clear();
}

void ResultsTableRows::commit() {
  // The table leaves the batch empty, its capacity kept for the next file.
  table_.append(std::move(pending_));
}

}  // namespace ferrowend
