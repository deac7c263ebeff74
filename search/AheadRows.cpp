/*
 * Holds a file's rows found ahead in one of two forms, chosen by whether a renderer was given.
 * Rendered rows go into growing byte blocks, each with its rows' end offsets and the number of its
 * first row, which takeFull and handOver use to give them out. Plain rows copy only their
 * snippet's characters into shared byte or UTF-16 blocks, with a compact Row pointing into them
 * that replay turns back into a chunk. heldBytes lets the search job weigh all of it against its
 * memory limit.
 */
#include "search/AheadRows.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ferrowend {
namespace {

template <class Field>
Field narrow(qsizetype value) {
  // Clamps into the field's range before the cast, so 300 stored as std::uint8_t becomes 255 and a
  // negative value becomes 0, instead of wrapping.
  return static_cast<Field>(std::clamp<qsizetype>(value, 0, std::numeric_limits<Field>::max()));
}

}  // namespace

template <class Text>
Text& AheadRows::blockFor(std::vector<Text>& blocks, std::size_t length) {
  // A new block starts only when the current one could not take `length` more within its reserve,
  // so appends never reallocate a block; a snippet longer than BlockSize gets a block of its own
  // size.
  if (blocks.empty() || blocks.back().size() + length > blocks.back().capacity()) {
    blocks.emplace_back().reserve(std::max(BlockSize, length));
  }
  return blocks.back();
}

AheadRows::AheadRows(std::shared_ptr<const RowRenderer> renderer, int position, const QString& path)
    : renderer_(std::move(renderer)), position_(position), path_(path) {}

void AheadRows::clear() {
  rendered_.clear();
  renderedRows_ = 0;
  rows_.clear();
  byteBlocks_.clear();
  unitBlocks_.clear();
}

void AheadRows::addRendered(const ChunkView& chunk, const SnippetRef& snippet) {
  // The file's cell is rendered for the first row after construction or clear; takeFull always
  // leaves the last block, so it is not redone after a hand-over.
  if (rendered_.empty()) fileCell_ = renderer_->fileCell(position_, path_);
  const std::size_t room = renderer_->rowCapacity(fileCell_, snippet);
  if (rendered_.empty() || rendered_.back().ends.empty() ||
      rendered_.back().ends.back() + room > rendered_.back().capacity) {
    // The first block of a file is small and each next one twice the last: most files with a row have
    // only a few, and a full-sized block for each of them cost more in the allocator than their search.
    const std::size_t grown = rendered_.empty() ? FirstRenderedBlockSize : 2 * rendered_.back().capacity;
    // Capacities run 4 KB, 8 KB, 16 KB, 32 KB, then 64 KB each, but never below `room`, so the row
    // about to be rendered always fits.
    const std::size_t capacity = std::max(std::min(grown, RenderedBlockSize), room);
    rendered_.push_back(Block{std::make_unique_for_overwrite<char[]>(capacity), capacity, renderedRows_, {}});
    // About the rows the block will take, so that their ends are not moved again and again.
    rendered_.back().ends.reserve(capacity / room);
  }
  Block& block = rendered_.back();
  const std::size_t used = block.ends.empty() ? 0 : block.ends.back();
  char* const start = block.bytes.get() + used;
  const char* const end = renderer_->render(start, fileCell_, chunk, snippet);
  // Ends are cumulative: row i of the block spans ends[i-1] to ends[i], the first row from 0.
  block.ends.push_back(static_cast<std::uint32_t>(used + static_cast<std::size_t>(end - start)));
  ++renderedRows_;
}

void AheadRows::takeFull(std::vector<Found>& out) {
  if (rendered_.size() < 2) return;
  // Every block before the last has been passed by a newer one and takes no more rows; each got a
  // row when made, so ends.back() is its used size.
  const auto full = rendered_.end() - 1;
  for (auto block = rendered_.begin(); block != full; ++block) {
    out.push_back(Found{false, std::move(block->bytes), block->ends.back(), block->ends.size()});
  }
  rendered_.erase(rendered_.begin(), full);
}

std::size_t AheadRows::blockOf(std::size_t row) const {
  const auto after = std::upper_bound(rendered_.begin(), rendered_.end(), row,
                                      [](std::size_t r, const Block& block) { return r < block.firstRow; });
  // The last block whose firstRow is not after `row`; a row before the first block held, already
  // taken, maps to block 0.
  return after == rendered_.begin() ? 0 : static_cast<std::size_t>(after - rendered_.begin()) - 1;
}

void AheadRows::add(const ChunkView& chunk, const SnippetRef& snippet) {
  if (renderer_) {
    addRendered(chunk, snippet);
    return;
  }
  Row row{};
  row.leadingDots = snippet.leadingDots;
  row.wide = !chunk.isSingleByte();
  const auto wanted = static_cast<std::size_t>(std::min<qsizetype>(snippet.length, UINT16_MAX));
  qsizetype length = 0;
  if (row.wide) {
    std::u16string& block = blockFor(unitBlocks_, wanted);
    row.block = static_cast<std::uint32_t>(unitBlocks_.size() - 1);
    row.offset = static_cast<std::uint16_t>(block.size());
    block.resize(block.size() + wanted);
    char16_t* const start = block.data() + row.offset;
    SnippetRef kept = snippet;
    kept.length = static_cast<qsizetype>(wanted);
    length = RenderSnippetCharacters(start, chunk, kept) - start;
    // The rendered characters may be fewer than reserved, so the block shrinks back to them.
    block.resize(row.offset + static_cast<std::size_t>(length));
  } else {
    std::string& block = blockFor(byteBlocks_, wanted);
    row.block = static_cast<std::uint32_t>(byteBlocks_.size() - 1);
    row.offset = static_cast<std::uint16_t>(block.size());
    length = static_cast<qsizetype>(wanted);
    block.append(chunk.bytes().substr(static_cast<std::size_t>(snippet.start), wanted));
  }
  row.length = narrow<std::uint16_t>(length);
  // Match bounds are held within the kept text and the byte fields: with 40 characters kept, a
  // matchStart of 300 becomes 40 and matchLength becomes 0.
  row.matchStart = narrow<std::uint8_t>(std::min(snippet.matchStart, length));
  row.matchLength = narrow<std::uint8_t>(std::min(snippet.matchLength, length - row.matchStart));
  rows_.push_back(row);
}

std::size_t AheadRows::heldBytes() const {
  std::size_t rendered = 0;
  for (const Block& block : rendered_)
    rendered += block.capacity + block.ends.capacity() * sizeof(std::uint32_t);
  // Plain blocks are counted at BlockSize each, whatever they reserved.
  return rendered + rows_.capacity() * sizeof(Row) + byteBlocks_.size() * BlockSize +
         unitBlocks_.size() * BlockSize * sizeof(char16_t);
}

}  // namespace ferrowend
