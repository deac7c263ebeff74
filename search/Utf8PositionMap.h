#pragma once

#include "search/Utf8Units.h"

#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

namespace ferrowend {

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
  std::size_t spanOf(std::size_t byte) const {
    return byte < firstBoundary_ ? 0 : 1 + (byte - firstBoundary_) / 64;
  }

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
