#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

// Positions in valid UTF-8 counted as the UTF-16 units its decoding has: a four-byte sequence is two
// units (a surrogate pair), every other sequence one.
namespace ferrowend {

// The UTF-16 size of bytes cut anywhere out of valid UTF-8: each byte but a continuation byte starts a
// unit, and a four-byte lead starts a second one.
std::size_t Utf8UnitCount(std::string_view bytes);

// Where `limit` units of valid UTF-8 (starting where a sequence starts) end: `end` is the first byte
// after them, or the size when the bytes hold fewer. `splitPair`: the last unit is the first half of a
// four-byte sequence, whose bytes `end` includes.
struct Utf8Cut {
  std::size_t end;
  qsizetype units;
  bool splitPair;
};
Utf8Cut CutUtf8(std::string_view bytes, qsizetype limit);

// The units of 64-byte blocks of the bytes counted already (as the UTF-8 check gives them): block k
// spans the bytes from firstBlock + 64 k, firstBlock may lie before the bytes' start, and the blocks
// end at `end` (or before, a block never reaching past it is used).
struct Utf8BlockUnits {
  const std::uint32_t* units = nullptr;
  std::ptrdiff_t firstBlock = 0;
  std::size_t end = 0;
};
Utf8Cut CutUtf8(std::string_view bytes, qsizetype limit, const Utf8BlockUnits& blocks);

// The byte at which the character holding a unit begins; `secondHalf` when the unit is the second one
// of a four-byte sequence.
struct Utf8Place {
  std::size_t byte;
  bool secondHalf;
};
Utf8Place PlaceOfUnit(std::string_view bytes, qsizetype unit);

// UTF-16 units of complete, valid sequences, as QString::fromUtf8 gives them; returns the end.
char16_t* DecodeValidUtf8(char16_t* out, std::string_view bytes);

}  // namespace ferrowend
