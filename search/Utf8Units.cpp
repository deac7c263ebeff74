#include "search/Utf8Units.h"

#include "platform/Utf8Validator.h"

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
    if (units == limit) return {at, units, false};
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
  const __m128i aboveContinuation = _mm_set1_epi8(-65);
  const __m128i fourByteLead = _mm_set1_epi8(static_cast<char>(0xF0));
  while (size - at >= 16) {
    std::size_t steps = std::min<std::size_t>((size - at) / 16, LaneSteps);
    __m128i lanes = _mm_setzero_si128();
    for (; steps > 0; --steps, at += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
      lanes = _mm_sub_epi8(lanes, _mm_cmpgt_epi8(x, aboveContinuation));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_max_epu8(x, fourByteLead), x));
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    units += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  }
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
  const std::size_t boundary = first >= 0 ? static_cast<std::size_t>(first)
                                          : static_cast<std::size_t>((-first + 63) / 64 * 64 + first);
  const std::size_t end = std::min(bytes.size(), blocks.end);
  std::size_t at = 0;
  qsizetype units = 0;
  if (boundary < end) {
    countSpans(bytes, boundary, limit, at, units);
    const std::size_t left = boundary - at;
    if (left < 64 && limit - units > static_cast<qsizetype>(left)) {
      units += static_cast<qsizetype>(Utf8UnitCount(bytes.substr(at, left)));
      at = boundary;
    }
    if (at == boundary) {
      auto block = static_cast<std::size_t>((static_cast<std::ptrdiff_t>(at) - first) / 64);
      // A block holds at most 65 units, so this many cannot pass the limit: summed without a check each.
      const std::size_t sure =
          std::min((end - at) / 64, static_cast<std::size_t>(std::max<qsizetype>(limit - units - 1, 0) / 65));
      std::uint32_t sum = 0;
      for (std::size_t k = 0; k < sure; ++k) sum += blocks.units[block + k];
      units += static_cast<qsizetype>(sum);
      block += sure;
      at += 64 * sure;
      while (end - at >= 64 && limit - units > 64) {
        units += static_cast<qsizetype>(blocks.units[block++]);
        at += 64;
      }
    }
  }
  return walk(unsignedBytes(bytes), bytes.size(), at, units, limit);
}

Utf8Place PlaceOfUnit(std::string_view bytes, qsizetype unit) {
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
      const char32_t c = char32_t(lead & 0x07) << 18 | char32_t(s[at + 1] & 0x3F) << 12 |
                         char32_t(s[at + 2] & 0x3F) << 6 | char32_t(s[at + 3] & 0x3F);
      *out++ = QChar::highSurrogate(c);
      *out++ = QChar::lowSurrogate(c);
      at += 4;
    }
  }
  return out;
}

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
  before_.clear();
  before_.reserve(bytes_.size() / 64 + 2);
  before_.push_back(0);
  auto units = static_cast<std::uint32_t>(Utf8UnitCount(bytes_.substr(0, std::min(firstBoundary_, bytes_.size()))));
  // The blocks from the first boundary on, one span each; a block reaching past the counted bytes is counted.
  auto block = static_cast<std::size_t>((static_cast<std::ptrdiff_t>(firstBoundary_) - blocks.firstBlock) / 64);
  for (std::size_t at = firstBoundary_; at < bytes_.size(); at += 64, ++block) {
    before_.push_back(units);
    units += at + 64 <= blocksEnd ? blocks.units[block]
                                  : static_cast<std::uint32_t>(Utf8UnitCount(bytes_.substr(at, 64)));
  }
  built_.store(true, std::memory_order_release);
}

namespace {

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
    continuation |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmplt_epi8(x, _mm_set1_epi8(-64))))}
                    << shift;
    fourByte |= std::uint64_t{static_cast<std::uint16_t>(
                    _mm_movemask_epi8(_mm_and_si128(x, _mm_cmpgt_epi8(x, _mm_set1_epi8(-17)))))}
                << shift;
  }
#else
  for (int i = 0; i < 64; ++i) {
    if (isContinuation(p[i])) continuation |= std::uint64_t{1} << i;
    if (p[i] >= 0xF0) fourByte |= std::uint64_t{1} << i;
  }
#endif
  return {~continuation, fourByte};
}

// The place of the set bit numbered n (from 0) in the mask, or 64 when it has no more set bits; and the
// number of set bits. With the processor's own instructions where it has them: this is most of placing
// a snippet.
std::size_t nthBitPlain(std::uint64_t mask, unsigned n) {
  for (; n > 0 && mask != 0; --n) mask &= mask - 1;
  return mask == 0 ? 64 : static_cast<std::size_t>(__builtin_ctzll(mask));
}
int bitCountPlain(std::uint64_t mask) {
  return __builtin_popcountll(mask);
}
#ifdef FERROWEND_X86
// Halves the field while the bit lies beyond the lower half's count (pdep is slow on some processors).
__attribute__((target("popcnt"))) std::size_t nthBitPopcnt(std::uint64_t mask, unsigned n) {
  if (n >= static_cast<unsigned>(_mm_popcnt_u64(mask))) return 64;
  std::size_t at = 0;
  for (const unsigned width : {32u, 16u, 8u}) {
    const auto low = static_cast<unsigned>(_mm_popcnt_u64(mask & ((std::uint64_t{1} << width) - 1)));
    if (n >= low) {
      n -= low;
      mask >>= width;
      at += width;
    }
  }
  return at + nthBitPlain(mask, n);
}
__attribute__((target("popcnt"))) int bitCountPopcnt(std::uint64_t mask) {
  return static_cast<int>(_mm_popcnt_u64(mask));
}
#endif

std::size_t nthBit(std::uint64_t mask, unsigned n) {
#ifdef FERROWEND_X86
  static const auto pick = __builtin_cpu_supports("popcnt") ? nthBitPopcnt : nthBitPlain;
#else
  static const auto pick = nthBitPlain;
#endif
  return pick(mask, n);
}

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
    const std::size_t at = masks.fourByte == 0 && inSpan < 64 ? nthBit(masks.starts, static_cast<unsigned>(inSpan)) : 64;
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
