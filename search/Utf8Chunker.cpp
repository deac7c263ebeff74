/*
 * Cuts complete UTF-8 into chunks for the visitor. A chunk is passed as bytes, with the position
 * map reset for it, or, when a border splits a pair, it is decoded into a buffer kept for reuse.
 * Whether anything went out and whether the next chunk starts with a pair's second half carry over
 * between calls.
 */
#include "search/Utf8Chunker.h"

namespace ferrowend {

Utf8Chunker::Utf8Chunker(const ChunkVisitor& visit, Utf8PositionMap& map, bool sentBefore)
    : visit_(visit), map_(map), sent_(sentBefore) {}

std::size_t Utf8Chunker::serve(std::string_view bytes, std::size_t complete, bool atEnd,
                               Utf8BlockUnits blocks) {
  std::size_t used = 0;
  while (true) {
    const std::string_view rest = bytes.substr(used, complete - used);
    // The next chunk re-decodes the cut pair, so it cuts one unit more and drops that first unit.
    const qsizetype limit = ChunkSize + (dropFirstUnit_ ? 1 : 0);
    const Utf8BlockUnits restBlocks{blocks.units, blocks.firstBlock - static_cast<std::ptrdiff_t>(used),
                                    blocks.end > used ? blocks.end - used : 0};
    const Utf8Cut cut = CutUtf8(rest, limit, restBlocks);
    // A short cut before the text's end waits for more bytes, and the unused bytes stay with the
    // caller.
    if (cut.units < limit && !atEnd) return used;
    const qsizetype size = cut.units - (dropFirstUnit_ ? 1 : 0);
    // An empty chunk goes out only when nothing was sent before.
    if (size <= 0 && sent_) return used + cut.end;
    const std::string_view chunk = rest.substr(0, cut.end);
    if (!dropFirstUnit_ && !cut.splitPair) {
      map_.reset(chunk, restBlocks);
      visit_(ChunkView::fromUtf8(chunk, size, &map_));
    } else {
      if (!decoded_) decoded_ = std::make_unique_for_overwrite<char16_t[]>(ChunkSize + 2);
      DecodeValidUtf8(decoded_.get(), chunk);
      visit_(ChunkView::fromUtf16(QStringView(decoded_.get() + (dropFirstUnit_ ? 1 : 0), size)));
    }
    sent_ = servedAny_ = true;
    dropFirstUnit_ = cut.splitPair;
    // A cut pair's bytes begin the next chunk too.
    used += cut.splitPair ? cut.end - 4 : cut.end;
    // A cut shorter than the limit served the last complete bytes.
    if (cut.units < limit) return used;
  }
}

}  // namespace ferrowend
