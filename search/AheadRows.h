#pragma once

#include "search/ChunkView.h"
#include "search/RowSink.h"
#include "search/Snippet.h"

#include <cstddef>
#include <cstdint>
#include <deque>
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
  AheadRows(std::shared_ptr<const RowRenderer> renderer, const QString& path);

  void add(const ChunkView& chunk, const SnippetRef& snippet);
  std::size_t size() const { return renderer_ ? renderedEnds_.size() : rows_.size(); }
  // Forgets every row; rows still go in as before.
  void clear();
  bool rendered() const { return renderer_ != nullptr; }
  // The bytes of rendered rows [from, to).
  std::string_view renderedRows(std::size_t from, std::size_t to) const {
    const std::size_t begin = from == 0 ? 0 : renderedEnds_[from - 1];
    return {rendered_.get() + begin, (to == 0 ? 0 : renderedEnds_[to - 1]) - begin};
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

  void addRendered(const ChunkView& chunk, const SnippetRef& snippet);

  std::shared_ptr<const RowRenderer> renderer_;
  std::string fileCell_;
  // Grown by doubling without the zero fill of a string; the block is handed over whole.
  std::unique_ptr<char[]> rendered_;
  std::size_t renderedSize_ = 0;
  std::size_t renderedCapacity_ = 0;
  std::vector<std::size_t> renderedEnds_;

  std::deque<Row> rows_;
  std::vector<std::string> byteBlocks_;
  std::vector<std::u16string> unitBlocks_;
};

}  // namespace ferrowend
