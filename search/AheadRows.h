#pragma once

#include "search/ChunkView.h"
#include "search/RowSink.h"
#include "search/Snippet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ferrowend {

// The rows of a file searched ahead, kept until the run takes them: for each row only the characters of
// its snippet (bytes of single-byte text, UTF-16 otherwise) and the snippet's place within them. The
// characters go into blocks of fixed size, so that a file with a million rows never copies them again.
// Given the sink's renderer, the rows are instead kept as the sink's own bytes, so that the run's thread
// only hands them over.
class AheadRows {
 public:
  AheadRows() = default;
  AheadRows(std::shared_ptr<const RowRenderer> renderer, int position, const QString& path);

  // Rendered rows moved out while the file is still searched, so that the run hands them over before the
  // file ends: a file with millions of rows is never held whole.
  struct Found {
    bool restart = false;  // instead of rows: those found before are void, the file is searched afresh
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t rows = 0;

    // Tells the sink that the rows handed over before are void.
    static Found restartMark() { return {true, nullptr, 0, 0}; }
  };

  void add(const ChunkView& chunk, const SnippetRef& snippet);
  // Rows numbered from the first one added, including those taken.
  std::size_t size() const { return renderer_ ? renderedRows_ : rows_.size(); }
  // Moves the rendered blocks that no row will join any more to `out`; their rows are no longer here.
  void takeFull(std::vector<Found>& out);
  // Forgets every row; rows still go in as before.
  void clear();
  bool rendered() const { return renderer_ != nullptr; }
  // Hands rendered rows [from, to) over in pieces, one a block: take(bytes, rows). Rows taken are not
  // asked for.
  template <class Take>
  void handOver(std::size_t from, std::size_t to, Take&& take) const {
    for (std::size_t b = blockOf(from); from < to; ++b) {
      const Block& block = rendered_[b];
      const std::size_t last = std::min(to, block.firstRow + block.ends.size());
      const std::size_t begin = from == block.firstRow ? 0 : block.ends[from - block.firstRow - 1];
      take(std::string_view(block.bytes.get() + begin, block.ends[last - block.firstRow - 1] - begin),
           last - from);
      from = last;
    }
  }
  // The memory the rows hold.
  std::size_t heldBytes() const;

  // Hands rows [from, to) over as a sink takes them: each snippet as a chunk of its own characters.
  template <class Take>
  void replay(std::size_t from, std::size_t to, Take&& take) const {
    for (std::size_t i = from; i < to; ++i) {
      const Row& row = rows_[i];
      const SnippetRef snippet{0, row.length, row.leadingDots, row.matchStart, row.matchLength};
      if (row.wide) {
        take(ChunkView::fromUtf16(QStringView(unitBlocks_[row.block].data() + row.offset, row.length)),
             snippet);
      } else {
        take(ChunkView::fromSingleByte(
                 std::string_view(byteBlocks_[row.block].data() + row.offset, row.length)),
             snippet);
      }
    }
  }

 private:
  struct Row {
    std::uint32_t block;
    std::uint16_t offset;
    std::uint16_t length;
    std::uint8_t matchStart;
    std::uint8_t matchLength;
    bool wide;
    bool leadingDots;
  };
  static constexpr std::size_t BlockSize = 32768;  // characters of one block, bytes or UTF-16 units

  template <class Text>
  static Text& blockFor(std::vector<Text>& blocks, std::size_t length);

  // Rendered rows, whole in one block each; a block is handed over as it is.
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity;
    std::size_t firstRow;
    std::vector<std::uint32_t> ends;  // of each row, within the block
  };
  static constexpr std::size_t FirstRenderedBlockSize = std::size_t{4} << 10;
  static constexpr std::size_t RenderedBlockSize = std::size_t{64} << 10;

  void addRendered(const ChunkView& chunk, const SnippetRef& snippet);
  std::size_t blockOf(std::size_t row) const;

  std::shared_ptr<const RowRenderer> renderer_;
  // Made at the first row: most files of a search for a rare term have none.
  int position_ = 0;
  QString path_;
  std::string fileCell_;
  std::vector<Block> rendered_;
  std::size_t renderedRows_ = 0;

  // A vector, not a deque: a deque allocates even empty and on every move, and a result is made and
  // moved for each file searched ahead.
  std::vector<Row> rows_;
  std::vector<std::string> byteBlocks_;
  std::vector<std::u16string> unitBlocks_;
};

}  // namespace ferrowend
