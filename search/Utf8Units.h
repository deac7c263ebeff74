#pragma once

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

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

// Positions in one chunk's bytes without walking from their start each time: the units before every
// 64th byte, summed from the UTF-8 check's counts where it gave them and counted otherwise, on the first
// look-up (a chunk with no match never pays); safe to look up from several threads.
class Utf8PositionMap {
 public:
  // Before the bytes of a new chunk are looked up in; not while look-ups run. `blocks`, placed relative
  // to the bytes, must stay alive while they are looked up in.
  void reset(std::string_view bytes, Utf8BlockUnits blocks = {});
  // PlaceOfUnit in the bytes.
  Utf8Place place(qsizetype unit) const;
  // The units of the bytes before `byte`, where a sequence starts (or the size).
  qsizetype unitsBefore(std::size_t byte) const;

 private:
  void build() const;
  // Span 0 runs from the start to the first block boundary, every later one 64 bytes.
  std::size_t spanStart(std::size_t span) const { return span == 0 ? 0 : firstBoundary_ + 64 * (span - 1); }
  std::size_t spanOfUnit(qsizetype unit) const;
  std::size_t spanOf(std::size_t byte) const { return byte < firstBoundary_ ? 0 : 1 + (byte - firstBoundary_) / 64; }

  std::string_view bytes_;
  Utf8BlockUnits blocks_;
  std::size_t firstBoundary_ = 0;
  mutable std::vector<std::uint32_t> before_;
  mutable std::vector<std::uint32_t> counted_;
  mutable std::atomic<bool> built_{false};
  mutable std::atomic<std::size_t> lastSpan_{0};
  mutable std::mutex building_;
};

}  // namespace ferrowend
