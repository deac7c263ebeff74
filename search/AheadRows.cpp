#include "search/AheadRows.h"

#include <algorithm>
#include <limits>

namespace ferrowend {
namespace {

template <class Field>
Field narrow(qsizetype value) {
  return static_cast<Field>(std::clamp<qsizetype>(value, 0, std::numeric_limits<Field>::max()));
}

}  // namespace

void AheadRows::add(const ChunkView& chunk, const SnippetRef& snippet) {
  Row row{};
  row.leadingDots = snippet.leadingDots;
  row.wide = !chunk.isSingleByte();
  qsizetype length = 0;
  if (row.wide) {
    row.offset = static_cast<std::uint32_t>(units_.size());
    units_.resize(units_.size() + static_cast<std::size_t>(snippet.length));
    char16_t* const start = units_.data() + row.offset;
    length = RenderSnippetCharacters(start, chunk, snippet) - start;
    units_.resize(row.offset + static_cast<std::size_t>(length));
  } else {
    row.offset = static_cast<std::uint32_t>(bytes_.size());
    length = snippet.length;
    bytes_.append(
        chunk.bytes().substr(static_cast<std::size_t>(snippet.start), static_cast<std::size_t>(length)));
  }
  row.length = narrow<std::uint16_t>(length);
  row.matchStart = narrow<std::uint8_t>(std::min(snippet.matchStart, length));
  row.matchLength = narrow<std::uint8_t>(std::min(snippet.matchLength, length - row.matchStart));
  rows_.push_back(row);
}

std::size_t AheadRows::heldBytes() const {
  return rows_.capacity() * sizeof(Row) + bytes_.capacity() + units_.capacity() * sizeof(char16_t);
}

}  // namespace ferrowend
