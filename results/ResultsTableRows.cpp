#include "results/ResultsTableRows.h"

#include "results/ResultsTableModel.h"

#include <span>
#include <utility>

namespace ferrowend {
namespace {

// A row's path is its file's, given at beginFile, so a packed row carries only its snippet.
class PackedRowRenderer : public RowRenderer {
 public:
  std::string fileCell(int, const QString&) const override { return {}; }
  std::size_t rowCapacity(std::string_view, const SnippetRef& snippet) const override {
    return ResultsBatch::packedCapacity(snippet);
  }
  char* render(char* out, std::string_view, const ChunkView& chunk,
               const SnippetRef& snippet) const override {
    return ResultsBatch::pack(out, chunk, snippet);
  }
};

}  // namespace

void ResultsTableRows::clear() {
  // A file begun stays open under its path, and its rows still to come go too: the clear empties the
  // table as if it came after that file's rows.
  for (OpenFile& file : open_) {
    file.rows = ResultsBatch();
    file.cleared = true;
  }
  for (std::size_t i = 0; i < committed_; ++i) batches_[i] = ResultsBatch();
  committed_ = 0;
  pendingRows_ = 0;
  table_.clear();
}

void ResultsTableRows::beginFile(int, const QString& path) {
  open_.push_back({path, spareBatch()});
}

void ResultsTableRows::append(const ChunkView& chunk, const SnippetRef& snippet) {
  if (open_.empty()) beginFile(0, QString());
  OpenFile& file = open_.back();
  if (!file.cleared) file.rows.add(file.path, chunk, snippet);
}

std::shared_ptr<const RowRenderer> ResultsTableRows::renderer() const {
  return std::make_shared<const PackedRowRenderer>();
}

void ResultsTableRows::appendRendered(std::string_view block, std::size_t rows, bool) {
  if (open_.empty()) beginFile(0, QString());
  OpenFile& file = open_.back();
  if (!file.cleared) file.rows.addPacked(file.path, block, rows);
}

void ResultsTableRows::commit() {
  if (open_.empty()) return;
  ResultsBatch rows = std::move(open_.back().rows);
  open_.pop_back();
  // Spares sit after the committed batches; a file without rows hands its batch back as one.
  batches_.push_back(std::move(rows));
  if (batches_.back().isEmpty()) return;
  if (committed_ + 1 != batches_.size()) std::swap(batches_[committed_], batches_.back());
  ++committed_;
  pendingRows_ += batches_[committed_ - 1].size();
  if (pendingRows_ >= FlushRows || !sinceFlush_.isValid() || sinceFlush_.elapsed() >= frameMs_) flush();
}

void ResultsTableRows::discard() {
  if (!open_.empty()) open_.pop_back();
}

void ResultsTableRows::flush() {
  if (committed_ == 0) return;
  // The table leaves the batches empty, their capacity kept for the next files.
  table_.append(std::span(batches_.data(), committed_));
  committed_ = 0;
  pendingRows_ = 0;
  sinceFlush_.restart();
}

void ResultsTableRows::finishRun() {
  flush();
  std::vector<ResultsBatch>().swap(batches_);
}

ResultsBatch ResultsTableRows::spareBatch() {
  if (batches_.size() <= committed_) return {};
  ResultsBatch spare = std::move(batches_.back());
  batches_.pop_back();
  return spare;
}

}  // namespace ferrowend
