#pragma once

#include "search/ChunkDecoder.h"
#include "search/ChunkView.h"
#include "search/Utf8PositionMap.h"

#include <memory>
#include <string_view>

namespace ferrowend {

// Serves valid UTF-8 as chunks of 65,536 UTF-16 units, straight from its bytes. Where a border cuts a
// four-byte sequence (the chunk's last unit is the first half of a pair), that chunk and the next one
// are decoded, so that the halves fall on either side as decoding the text whole puts them.
class Utf8Chunker {
 public:
  static constexpr qsizetype ChunkSize = ChunkDecoder::ChunkSize;
  // The most bytes a chunk spans: three-byte characters, and a cut pair's four bytes at either end.
  static constexpr std::size_t MaxChunkBytes = 3 * ChunkSize + 8;

  Utf8Chunker(const ChunkVisitor& visit, Utf8PositionMap& map, bool sentBefore);

  // Serves the full chunks of `bytes`, which start where the previous call stopped; `complete` of them
  // are valid UTF-8 ending where a sequence ends. At the end of the text every complete byte is served
  // (one empty chunk when nothing went out at all). Returns how many bytes were used up.
  // `blocks` spares counting the bytes it covers again.
  std::size_t serve(std::string_view bytes, std::size_t complete, bool atEnd, Utf8BlockUnits blocks = {});

  bool sent() const { return sent_; }
  // Whether this chunker served any chunk.
  bool servedAny() const { return servedAny_; }
  // Whether the next chunk begins with the second half of a pair; the bytes not yet used begin with it.
  bool dropsFirstUnit() const { return dropFirstUnit_; }

 private:
  const ChunkVisitor& visit_;
  Utf8PositionMap& map_;
  bool sent_;
  bool dropFirstUnit_ = false;
  bool servedAny_ = false;
  std::unique_ptr<char16_t[]> decoded_;
};

}  // namespace ferrowend
