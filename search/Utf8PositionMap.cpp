#include "search/Utf8PositionMap.h"

#include "platform/Utf8Validator.h"

#include <algorithm>
#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FERROWEND_X86 1
#endif

namespace ferrowend {
namespace {

const unsigned char* unsignedBytes(std::string_view bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}

// The sequence starts (bytes but continuation bytes) and four-byte leads among 64 bytes, one bit each.
struct SpanMasks {
  std::uint64_t starts;
  std::uint64_t fourByte;
};

SpanMasks spanMasks(const unsigned char* p) {
  std::uint64_t continuation = 0;
  std::uint64_t fourByte = 0;
#ifdef FERROWEND_X86
  for (int k = 0; k < 4; ++k) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p) + k);
    const auto shift = 16 * k;
    continuation |=
        std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmplt_epi8(x, _mm_set1_epi8(-64))))}
        << shift;
    fourByte |= std::uint64_t{static_cast<std::uint16_t>(
                    _mm_movemask_epi8(_mm_and_si128(x, _mm_cmpgt_epi8(x, _mm_set1_epi8(-17)))))}
                << shift;
  }
#else
  for (int i = 0; i < 64; ++i) {
    if ((p[i] & 0xC0) == 0x80) continuation |= std::uint64_t{1} << i;
    if (p[i] >= 0xF0) fourByte |= std::uint64_t{1} << i;
  }
#endif
  return {~continuation, fourByte};
}

// The places of the set bits of each byte value, by their number: a select within one byte.
constexpr auto SelectInByte = [] {
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned rank = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      if (byte >> bit & 1) table[byte][rank++] = static_cast<std::uint8_t>(bit);
    }
  }
  return table;
}();

// The place of the set bit numbered n (from 0) in the mask, or 64 when it has fewer set bits. This is
// most of placing a snippet, so it has no branch on the bits: the byte holding that bit is found from
// the bytes' running counts, all eight summed at once, and the bit inside it from a table.
std::size_t nthBit(std::uint64_t mask, unsigned n) {
  if (n >= 64) return 64;
  constexpr std::uint64_t EveryByte = 0x0101010101010101;
  constexpr std::uint64_t TopBits = 0x8080808080808080;
  std::uint64_t counts = mask - (mask >> 1 & 0x5555555555555555);
  counts = (counts & 0x3333333333333333) + (counts >> 2 & 0x3333333333333333);
  counts = (counts + (counts >> 4)) & 0x0F0F0F0F0F0F0F0F;
  // Byte i: the set bits of bytes 0 to i, at most 64, so no byte borrows from the next below.
  const std::uint64_t running = counts * EveryByte;
  const std::uint64_t beyond = ((running | TopBits) - (n + 1) * EveryByte) & TopBits;
  if (beyond == 0) return 64;
  const auto byte = static_cast<unsigned>(__builtin_ctzll(beyond)) / 8;
  const auto before = static_cast<unsigned>((running << 8) >> (8 * byte) & 0xFF);
  return 8 * byte + SelectInByte[mask >> (8 * byte) & 0xFF][n - before];
}

int bitCountPlain(std::uint64_t mask) {
  return __builtin_popcountll(mask);
}
#ifdef FERROWEND_X86
__attribute__((target("popcnt"))) int bitCountPopcnt(std::uint64_t mask) {
  return static_cast<int>(_mm_popcnt_u64(mask));
}
#endif

int bitCount(std::uint64_t mask) {
#ifdef FERROWEND_X86
  static const auto pick = __builtin_cpu_supports("popcnt") ? bitCountPopcnt : bitCountPlain;
#else
  static const auto pick = bitCountPlain;
#endif
  return pick(mask);
}

std::uint64_t below(std::size_t n) {
  return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

}  // namespace

void Utf8PositionMap::reset(std::string_view bytes, Utf8BlockUnits blocks) {
  bytes_ = bytes;
  blocks_ = blocks.units ? blocks : Utf8BlockUnits{};
  const std::ptrdiff_t first = blocks_.firstBlock;
  firstBoundary_ = !blocks_.units ? 0
                   : first >= 0   ? static_cast<std::size_t>(first)
                                  : static_cast<std::size_t>((-first + 63) / 64 * 64 + first);
  built_.store(false, std::memory_order_relaxed);
}

void Utf8PositionMap::build() const {
  const std::lock_guard lock(building_);
  if (built_.load(std::memory_order_relaxed)) return;
  Utf8BlockUnits blocks = blocks_;
  if (!blocks.units) {
    // The chunk's bytes are valid UTF-8, so the check only counts them, 64 bytes a step.
    counted_.resize(bytes_.size() / 64 + 1);
    Utf8Validator().feed(bytes_, counted_.data());
    blocks = {counted_.data(), 0, bytes_.size()};
  }
  const std::size_t blocksEnd = std::min(blocks.end, bytes_.size());
  // One span before the first boundary, then one per block of 64 bytes from it.
  const std::size_t spans =
      1 + (bytes_.size() > firstBoundary_ ? (bytes_.size() - firstBoundary_ + 63) / 64 : 0);
  before_.resize(spans);
  before_[0] = 0;
  auto units =
      static_cast<std::uint32_t>(Utf8UnitCount(bytes_.substr(0, std::min(firstBoundary_, bytes_.size()))));
  // The blocks the check counted whole are summed in a plain loop, which is most of the map's cost; a
  // block reaching past them is counted.
  const auto firstBlock =
      static_cast<std::size_t>((static_cast<std::ptrdiff_t>(firstBoundary_) - blocks.firstBlock) / 64);
  const std::size_t counted =
      blocksEnd > firstBoundary_ ? std::min(spans - 1, (blocksEnd - firstBoundary_) / 64) : 0;
  std::size_t span = 1;
  for (; span <= counted; ++span) {
    before_[span] = units;
    units += blocks.units[firstBlock + span - 1];
  }
  for (std::size_t at = firstBoundary_ + 64 * (span - 1); span < spans; at += 64, ++span) {
    before_[span] = units;
    units += static_cast<std::uint32_t>(Utf8UnitCount(bytes_.substr(at, 64)));
  }
  built_.store(true, std::memory_order_release);
}

// A snippet's ends lie near its match, whose span the last look-up found: that span and its neighbours
// are tried before a search of them all.
std::size_t Utf8PositionMap::spanOfUnit(qsizetype unit) const {
  const auto wanted = static_cast<std::uint32_t>(unit);
  const std::size_t hint = lastSpan_.load(std::memory_order_relaxed);
  for (const std::size_t span : {hint, hint + 1, hint - 1}) {
    if (span < before_.size() && before_[span] <= wanted &&
        (span + 1 == before_.size() || before_[span + 1] > wanted)) {
      return span;
    }
  }
  // Span 0 starts at the first byte, so some span starts at or before any unit.
  const auto after = std::upper_bound(before_.begin(), before_.end(), wanted);
  const auto span = static_cast<std::size_t>(after - before_.begin() - 1);
  lastSpan_.store(span, std::memory_order_relaxed);
  return span;
}

Utf8Place Utf8PositionMap::place(qsizetype unit) const {
  if (!built_.load(std::memory_order_acquire)) build();
  // The last span that starts at or before the unit; the walk passes the rest of a sequence that began
  // in the span before.
  const std::size_t span = spanOfUnit(unit);
  const std::size_t from = spanStart(span);
  const qsizetype inSpan = unit - static_cast<qsizetype>(before_[span]);
  if (bytes_.size() - from >= 64) {
    // Without four-byte sequences every unit starts a sequence: the place is the start numbered inSpan.
    const SpanMasks masks = spanMasks(unsignedBytes(bytes_) + from);
    const std::size_t at =
        masks.fourByte == 0 && inSpan < 64 ? nthBit(masks.starts, static_cast<unsigned>(inSpan)) : 64;
    if (at < 64) return {from + at, false};
  }
  const Utf8Place place = PlaceOfUnit(bytes_.substr(from), inSpan);
  return {from + place.byte, place.secondHalf};
}

qsizetype Utf8PositionMap::unitsBefore(std::size_t byte) const {
  if (!built_.load(std::memory_order_acquire)) build();
  const std::size_t span = std::min(spanOf(byte), before_.size() - 1);
  lastSpan_.store(span, std::memory_order_relaxed);
  const std::size_t from = spanStart(span);
  if (bytes_.size() - from >= 64 && byte - from <= 64) {
    const SpanMasks masks = spanMasks(unsignedBytes(bytes_) + from);
    const std::uint64_t before = below(byte - from);
    return static_cast<qsizetype>(before_[span]) + bitCount(masks.starts & before) +
           bitCount(masks.fourByte & before);
  }
  return static_cast<qsizetype>(before_[span] + Utf8UnitCount(bytes_.substr(from, byte - from)));
}

}  // namespace ferrowend
