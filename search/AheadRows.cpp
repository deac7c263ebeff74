#include "search/AheadRows.h"

#include <algorithm>

namespace ferrowend {

AheadRows::AheadRows(std::shared_ptr<const RowRenderer> renderer, int position, const QString& path)
    : renderer_(std::move(renderer)), position_(position), path_(path) {}

void AheadRows::clear() {
  rendered_.clear();
  renderedRows_ = 0;
}

void AheadRows::add(const ChunkView& chunk, const SnippetRef& snippet) {
  if (rendered_.empty()) fileCell_ = renderer_->fileCell(position_, path_);
  const std::size_t room = renderer_->rowCapacity(fileCell_, snippet);
  if (rendered_.empty() || rendered_.back().ends.empty() ||
      rendered_.back().ends.back() + room > rendered_.back().capacity) {
    // The first block of a file is small and each next one twice the last: most files with a row have
    // only a few, and a full-sized block for each of them cost more in the allocator than their search.
    const std::size_t grown = rendered_.empty() ? FirstRenderedBlockSize : 2 * rendered_.back().capacity;
    const std::size_t capacity = std::max(std::min(grown, RenderedBlockSize), room);
    rendered_.push_back(Block{std::make_unique_for_overwrite<char[]>(capacity), capacity, renderedRows_, {}});
    // About the rows the block will take, so that their ends are not moved again and again.
    rendered_.back().ends.reserve(capacity / room);
  }
  Block& block = rendered_.back();
  const std::size_t used = block.ends.empty() ? 0 : block.ends.back();
  char* const start = block.bytes.get() + used;
  const char* const end = renderer_->render(start, fileCell_, chunk, snippet);
  block.ends.push_back(static_cast<std::uint32_t>(used + static_cast<std::size_t>(end - start)));
  ++renderedRows_;
}

void AheadRows::takeFull(std::vector<Found>& out) {
  if (rendered_.size() < 2) return;
  const auto full = rendered_.end() - 1;
  for (auto block = rendered_.begin(); block != full; ++block) {
    out.push_back(Found{false, std::move(block->bytes), block->ends.back(), block->ends.size()});
  }
  rendered_.erase(rendered_.begin(), full);
}

std::size_t AheadRows::blockOf(std::size_t row) const {
  const auto after = std::upper_bound(rendered_.begin(), rendered_.end(), row,
                                      [](std::size_t r, const Block& block) { return r < block.firstRow; });
  return after == rendered_.begin() ? 0 : static_cast<std::size_t>(after - rendered_.begin()) - 1;
}

std::size_t AheadRows::heldBytes() const {
  std::size_t rendered = 0;
  for (const Block& block : rendered_)
    rendered += block.capacity + block.ends.capacity() * sizeof(std::uint32_t);
  return rendered;
}

}  // namespace ferrowend
