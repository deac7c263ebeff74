/*
 * Counts and locates UTF-16 units in valid UTF-8 without decoding it. Utf8UnitCount adds one unit
 * per byte that is not a continuation byte and one more per four-byte lead, using a counter picked
 * once from the CPU's features. CutUtf8 first adds whole spans, or the precounted 64-byte block
 * sums, only while they cannot pass the limit, and then walk finishes sequence by sequence.
 * PlaceOfUnit builds on CutUtf8 with a limit one past the unit. DecodeValidUtf8 writes exactly the
 * units these counts assume for complete sequences.
 */
#include "search/Utf8Units.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FERROWEND_X86 1
#endif

namespace ferrowend {
namespace {

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

std::size_t unitsOfByte(unsigned char byte) {
  // For example, 'a' gives 1, a continuation byte 0 and 0xF0 gives 2, so summing over a sequence's
  // bytes gives its UTF-16 length.
  return std::size_t{!isContinuation(byte)} + std::size_t{byte >= 0xF0};
}

const unsigned char* unsignedBytes(std::string_view bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}

// Walks sequence by sequence from `at` (which may fall inside a sequence) until `units` reaches `limit`.
Utf8Cut walk(const unsigned char* s, std::size_t size, std::size_t at, qsizetype units, qsizetype limit) {
  for (; at < size; ++at) {
    const unsigned char byte = s[at];
    if (isContinuation(byte)) continue;
    // Returning here, before the sequence at `at`, leaves `end` at the first byte after exactly
    // `limit` units.
    if (units == limit) return {at, units, false};
    // Only the pair's first half fits, so the cut takes all four bytes and reports the limit as
    // reached with splitPair set.
    if (byte >= 0xF0 && units + 1 == limit) return {std::min(at + 4, size), limit, true};
    units += static_cast<qsizetype>(unitsOfByte(byte));
  }
  return {size, units, false};
}

}  // namespace

namespace {

// Each lane gains at most 2 a step, so 127 steps fit its byte before the lanes are summed.
constexpr std::size_t LaneSteps = 127;

#ifdef FERROWEND_X86
std::size_t unitCountSse2(const unsigned char* s, std::size_t size) {
  std::size_t units = 0;
  std::size_t at = 0;
  // As signed bytes, only continuation bytes (0x80 to 0xBF) are not greater than -65, so the
  // compare gives -1 for every unit-starting byte, and subtracting it adds 1.
  const __m128i aboveContinuation = _mm_set1_epi8(-65);
  const __m128i fourByteLead = _mm_set1_epi8(static_cast<char>(0xF0));
  while (size - at >= 16) {
    std::size_t steps = std::min<std::size_t>((size - at) / 16, LaneSteps);
    __m128i lanes = _mm_setzero_si128();
    for (; steps > 0; --steps, at += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
      lanes = _mm_sub_epi8(lanes, _mm_cmpgt_epi8(x, aboveContinuation));
      // max(x, 0xF0) equals x exactly when x is 0xF0 or above, which marks a four-byte lead's
      // second unit.
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_max_epu8(x, fourByteLead), x));
    }
    // The sum of absolute differences adds each 8-byte half into its own 64-bit lane; each half
    // sums to at most 8 × 254, so its low 16 bits hold it.
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    units += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  }
  // The fewer than 16 bytes left are counted one at a time.
  for (; at < size; ++at) units += unitsOfByte(s[at]);
  return units;
}

__attribute__((target("avx2"))) std::size_t unitCountAvx2(const unsigned char* s, std::size_t size) {
  std::size_t units = 0;
  std::size_t at = 0;
  const __m256i aboveContinuation = _mm256_set1_epi8(-65);
  const __m256i fourByteLead = _mm256_set1_epi8(static_cast<char>(0xF0));
  while (size - at >= 32) {
    std::size_t steps = std::min<std::size_t>((size - at) / 32, LaneSteps);
    __m256i lanes = _mm256_setzero_si256();
    for (; steps > 0; --steps, at += 32) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + at));
      lanes = _mm256_sub_epi8(lanes, _mm256_cmpgt_epi8(x, aboveContinuation));
      lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(_mm256_max_epu8(x, fourByteLead), x));
    }
    const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
    units += static_cast<std::size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                      _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
  }
  // The fewer than 32 bytes left go to the SSE2 counter, which handles its own tail.
  return units + unitCountSse2(s + at, size - at);
}
#endif

using UnitCounter = std::size_t (*)(const unsigned char*, std::size_t);

UnitCounter pickUnitCounter() {
#ifdef FERROWEND_X86
  return __builtin_cpu_supports("avx2") ? unitCountAvx2 : unitCountSse2;
#else
  return [](const unsigned char* s, std::size_t size) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < size; ++at) units += unitsOfByte(s[at]);
    return units;
  };
#endif
}

}  // namespace

std::size_t Utf8UnitCount(std::string_view bytes) {
  static const UnitCounter count = pickUnitCounter();
  return count(unsignedBytes(bytes), bytes.size());
}

namespace {

// Counts whole spans of the bytes from `at` up to `end` while they cannot pass the limit: a span of n
// bytes holds at most n + 1 units (a four-byte lead at its end counts two).
void countSpans(std::string_view bytes, std::size_t end, qsizetype limit, std::size_t& at, qsizetype& units) {
  for (const std::size_t span : {std::size_t{4096}, std::size_t{64}}) {
    // Because a span holds at most span + 1 units, requiring more than `span` units to remain
    // means the span's count can reach the limit but never pass it.
    while (end - at >= span && limit - units > static_cast<qsizetype>(span)) {
      units += static_cast<qsizetype>(Utf8UnitCount(bytes.substr(at, span)));
      at += span;
    }
  }
}

}  // namespace

Utf8Cut CutUtf8(std::string_view bytes, qsizetype limit) {
  std::size_t at = 0;
  qsizetype units = 0;
  countSpans(bytes, bytes.size(), limit, at, units);
  return walk(unsignedBytes(bytes), bytes.size(), at, units, limit);
}

Utf8Cut CutUtf8(std::string_view bytes, qsizetype limit, const Utf8BlockUnits& blocks) {
  if (!blocks.units) return CutUtf8(bytes, limit);
  // The bytes before the first block boundary inside them are counted; whole blocks after it are not.
  const std::ptrdiff_t first = blocks.firstBlock;
  // This is the first block boundary at or after byte 0; for example, firstBlock = -10 gives (10 +
  // 63) / 64 × 64 − 10 = 54.
  const std::size_t boundary = first >= 0 ? static_cast<std::size_t>(first)
                                          : static_cast<std::size_t>((-first + 63) / 64 * 64 + first);
  const std::size_t end = std::min(bytes.size(), blocks.end);
  std::size_t at = 0;
  qsizetype units = 0;
  if (boundary < end) {
    countSpans(bytes, boundary, limit, at, units);
    const std::size_t left = boundary - at;
    // A partial run of fewer than 64 bytes is counted only when its at most left + 1 units cannot
    // pass the limit; otherwise walk handles it.
    if (left < 64 && limit - units > static_cast<qsizetype>(left)) {
      units += static_cast<qsizetype>(Utf8UnitCount(bytes.substr(at, left)));
      at = boundary;
    }
    if (at == boundary) {
      // This is the index of the block that starts at `at`; with firstBlock = -10 and at = 54 it
      // is 64 / 64 = 1.
      auto block = static_cast<std::size_t>((static_cast<std::ptrdiff_t>(at) - first) / 64);
      // A block holds at most 65 units, so this many cannot pass the limit: summed without a check each.
      const std::size_t sure =
          std::min((end - at) / 64, static_cast<std::size_t>(std::max<qsizetype>(limit - units - 1, 0) / 65));
      std::uint32_t sum = 0;
      for (std::size_t k = 0; k < sure; ++k) sum += blocks.units[block + k];
      units += static_cast<qsizetype>(sum);
      block += sure;
      at += 64 * sure;
      // Requiring at least 65 units to remain lets a block's sum reach the limit at most.
      while (end - at >= 64 && limit - units > 64) {
        units += static_cast<qsizetype>(blocks.units[block++]);
        at += 64;
      }
    }
  }
  // A boundary may fall inside a sequence; walk skips its continuation bytes, whose lead the
  // previous block already counted.
  return walk(unsignedBytes(bytes), bytes.size(), at, units, limit);
}

Utf8Place PlaceOfUnit(std::string_view bytes, qsizetype unit) {
  // With "a" followed by one four-byte sequence and unit 2, the cut stops at byte 5 with 3 units;
  // stepping back reaches the lead at byte 1, a four-byte lead, so the result is {1, true}. With
  // unit 1, the cut splits the pair, which gives {1, false}.
  const Utf8Cut cut = CutUtf8(bytes, unit + 1);
  if (cut.units <= unit) return {bytes.size(), false};
  if (cut.splitPair) return {cut.end - 4, false};
  // The cut ends after the unit: step back to the sequence that holds it.
  std::size_t at = cut.end;
  do --at;
  while (isContinuation(static_cast<unsigned char>(bytes[at])));
  return {at, static_cast<unsigned char>(bytes[at]) >= 0xF0};
}

char16_t* DecodeValidUtf8(char16_t* out, std::string_view bytes) {
  const unsigned char* s = unsignedBytes(bytes);
  const std::size_t size = bytes.size();
  for (std::size_t at = 0; at < size;) {
    const unsigned char lead = s[at];
    if (lead < 0x80) {
      *out++ = lead;
      ++at;
    } else if (lead < 0xE0) {
      *out++ = static_cast<char16_t>((lead & 0x1F) << 6 | (s[at + 1] & 0x3F));
      at += 2;
    } else if (lead < 0xF0) {
      *out++ = static_cast<char16_t>((lead & 0x0F) << 12 | (s[at + 1] & 0x3F) << 6 | (s[at + 2] & 0x3F));
      at += 3;
    } else {
      // A four-byte sequence carries a code point above the 16-bit range, so it is written as two
      // units, matching its count of two.
      const char32_t c = char32_t(lead & 0x07) << 18 | char32_t(s[at + 1] & 0x3F) << 12 |
                         char32_t(s[at + 2] & 0x3F) << 6 | char32_t(s[at + 3] & 0x3F);
      *out++ = QChar::highSurrogate(c);
      *out++ = QChar::lowSurrogate(c);
      at += 4;
    }
  }
  return out;
}

}  // namespace ferrowend
