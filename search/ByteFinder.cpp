/*
 * Finds a pattern in bytes by first scanning for one or two of its rarest bytes, then checking
 * each candidate position in full. buildProbes ranks the pattern's bytes by how common they are in
 * web text and prose, and probeFor turns each chosen offset into the haystack bytes that can stand
 * there, which may be several when pattern bytes are class values looked up through `classes`.
 * find runs the AVX2 scan where the processor has it, then the SSE2 scan, then a scalar scan, each
 * going on from the position the previous one stopped at.
 */
#include "search/ByteFinder.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace ferrowend {
namespace {

// Bytes of web pages and prose, most frequent first; any other byte is rare enough to find candidates
// on its own.
constexpr std::string_view CommonBytes = " etaoinsrlhdcu<>/=\"pmfgywb.v,-k\n\r:0123456789";
// Ranks run from 0, the most common byte, and Rare, one past the last, is any byte missing from
// CommonBytes.
constexpr std::size_t Rare = CommonBytes.size();

// UTF-8 bytes beyond ASCII: in text of a script outside Latin nearly every other byte is a lead byte
// (Cyrillic: D0 or D1), while the continuation bytes spread over 64 values.
constexpr std::size_t LeadByte = 1;
constexpr std::size_t ContinuationByte = 14;

std::size_t commonness(std::uint8_t byte) {
  if (byte >= 0xC0) return LeadByte;
  if (byte >= 0x80) return ContinuationByte;
  const auto lowered = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
  const std::size_t at = CommonBytes.find(lowered);
  return at == std::string_view::npos ? CommonBytes.size() : at;
}

}  // namespace

ByteFinder::ByteFinder(std::string pattern) : pattern_(std::move(pattern)) {
  buildProbes();
}

ByteFinder::ByteFinder(std::string classPattern, const ClassTable& classes)
    : pattern_(std::move(classPattern)), classes_(classes), useClasses_(true) {
  buildProbes();
}

ByteFinder::Probe ByteFinder::probeFor(std::size_t offset) const {
  Probe probe;
  probe.offset = offset;
  const auto entry = static_cast<std::uint8_t>(pattern_[offset]);
  if (!useClasses_) {
    probe.bytes.fill(entry);
    probe.count = 1;
    return probe;
  }
  // Collects every byte whose class is this entry; past MaxVariants it stops with the count one
  // over, which find reads as too many for the vector scans.
  for (int b = 0; b < 256; ++b) {
    if (classes_[static_cast<std::size_t>(b)] != entry) continue;
    if (probe.count == MaxVariants) {
      probe.count = MaxVariants + 1;  // too many for the vector probe: scalar search
      return probe;
    }
    probe.bytes[static_cast<std::size_t>(probe.count++)] = static_cast<std::uint8_t>(b);
  }
  // Unused slots repeat the first variant, so a wider probe needs no count check per block.
  std::fill(probe.bytes.begin() + probe.count, probe.bytes.end(), probe.bytes[0]);
  return probe;
}

void ByteFinder::buildProbes() {
  if (pattern_.empty()) return;
  // A best[1] equal to best[0] means no second offset yet; ties keep the earlier offset, since
  // only a strictly rarer byte replaces one.
  std::array<std::size_t, 2> best{0, 0};  // the two rarest offsets, rarest first
  for (std::size_t i = 1; i < pattern_.size(); ++i) {
    const std::size_t rarity = commonness(static_cast<std::uint8_t>(pattern_[i]));
    // For "the<": 'h' (rank 10) displaces 't' (2), 'e' (1) is not rarer than 't', and '<' (14)
    // displaces 'h', leaving the rarest at offset 3 and the second at offset 1.
    if (rarity > commonness(static_cast<std::uint8_t>(pattern_[best[0]]))) {
      best = {i, best[0]};
    } else if (best[1] == best[0] || rarity > commonness(static_cast<std::uint8_t>(pattern_[best[1]]))) {
      best[1] = i;
    }
  }
  rare_ = probeFor(best[0]);
  // A second probe is used only when the rarest byte is still in CommonBytes, since a byte outside
  // it leaves few candidates alone; a one-byte pattern always has one probe.
  twoProbes_ = best[1] != best[0] && commonness(static_cast<std::uint8_t>(pattern_[best[0]])) < Rare;
  if (twoProbes_) second_ = probeFor(best[1]);
}

// Inline, and leaving at the first differing byte: a probe's false candidates mostly differ early.
[[gnu::always_inline]] inline bool ByteFinder::verify(const std::uint8_t* candidate) const {
  // Reads pattern_.size() bytes from `candidate`; callers pass only starts up to lastStart, n - m,
  // so they stay inside the haystack.
  const auto* pattern = reinterpret_cast<const std::uint8_t*>(pattern_.data());
  if (!useClasses_) {
    for (std::size_t j = 0; j < pattern_.size(); ++j) {
      if (candidate[j] != pattern[j]) return false;
    }
    return true;
  }
  for (std::size_t j = 0; j < pattern_.size(); ++j) {
    if (classes_[candidate[j]] != pattern[j]) return false;
  }
  return true;
}

std::size_t ByteFinder::findScalar(const std::uint8_t* text, std::size_t from, std::size_t lastStart) const {
  for (std::size_t i = from; i <= lastStart; ++i) {
    if (verify(text + i)) return i;
  }
  return npos;
}

#if defined(__SSE2__)
template <int Variants, bool TwoProbes>
std::size_t ByteFinder::findBlocks(const std::uint8_t* text, std::size_t& at, std::size_t lastStart) const {
  __m128i rares[Variants];
  __m128i seconds[Variants];
  for (int k = 0; k < Variants; ++k) {
    rares[k] = _mm_set1_epi8(static_cast<char>(rare_.bytes[static_cast<std::size_t>(k)]));
    seconds[k] = _mm_set1_epi8(static_cast<char>(second_.bytes[static_cast<std::size_t>(k)]));
  }
  // The candidates among the 16 positions from p.
  auto hits = [&](const std::uint8_t* p) {
    // Offsets are below m, so with at + 15 not past lastStart the 16 loaded bytes end by n - 1;
    // the loops stop short of lastStart for this reason.
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + rare_.offset));
    __m128i hit = _mm_cmpeq_epi8(a, rares[0]);
    for (int k = 1; k < Variants; ++k) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(a, rares[k]));
    if constexpr (TwoProbes) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + second_.offset));
      __m128i hitB = _mm_cmpeq_epi8(b, seconds[0]);
      for (int k = 1; k < Variants; ++k) hitB = _mm_or_si128(hitB, _mm_cmpeq_epi8(b, seconds[k]));
      // A position is a candidate only when both probe bytes are in place.
      hit = _mm_and_si128(hit, hitB);
    }
    return hit;
  };
  if constexpr (TwoProbes) {
    // Two probes leave few candidates; testing every 16 positions keeps the branch predictable.
    for (; at + 15 <= lastStart; at += 16) {
      // Bit i marks position at + i; set bits are verified lowest first, so the earliest match is
      // returned, and mask &= mask - 1 clears each one tried.
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits(text + at)));
      while (mask != 0) {
        const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
        if (verify(text + at + bit)) return at + bit;
        mask &= mask - 1;
      }
    }
  } else {
    // One rare byte: 32 positions per test, since a test rarely finds anything.
    for (; at + 31 <= lastStart; at += 32) {
      const __m128i low = hits(text + at);
      const __m128i high = hits(text + at + 16);
      if (_mm_movemask_epi8(_mm_or_si128(low, high)) == 0) continue;
      // The high half's bits go above the low half's, so bit i again means at + i, up to 31.
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(low)) |
                  (static_cast<unsigned>(_mm_movemask_epi8(high)) << 16);
      while (mask != 0) {
        const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
        if (verify(text + at + bit)) return at + bit;
        mask &= mask - 1;
      }
    }
  }
  // Here `at` is the first position no block tested, where the caller carries on.
  return npos;
}

// Where 32 bytes from p equal any of the wanted bytes. (Written as a function, not a lambda: a lambda
// does not take on its caller's instruction set.)
template <int Variants>
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i anyOf256(const std::uint8_t* p,
                                                                               const __m256i* wanted) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  __m256i hit = _mm256_cmpeq_epi8(a, wanted[0]);
  for (int k = 1; k < Variants; ++k) hit = _mm256_or_si256(hit, _mm256_cmpeq_epi8(a, wanted[k]));
  return hit;
}

// findBlocks with 32-byte vectors, where the processor has them.
template <int Variants, bool TwoProbes>
__attribute__((target("avx2"))) std::size_t ByteFinder::findBlocksAvx2(const std::uint8_t* text,
                                                                       std::size_t& at,
                                                                       std::size_t lastStart) const {
  __m256i rares[Variants];
  __m256i seconds[Variants];
  for (int k = 0; k < Variants; ++k) {
    rares[k] = _mm256_set1_epi8(static_cast<char>(rare_.bytes[static_cast<std::size_t>(k)]));
    seconds[k] = _mm256_set1_epi8(static_cast<char>(second_.bytes[static_cast<std::size_t>(k)]));
  }
  const std::uint8_t* rareText = text + rare_.offset;
  const std::uint8_t* secondText = text + second_.offset;
  if constexpr (TwoProbes) {
    for (; at + 31 <= lastStart; at += 32) {
      const __m256i hit = _mm256_and_si256(anyOf256<Variants>(rareText + at, rares),
                                           anyOf256<Variants>(secondText + at, seconds));
      auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(hit));
      for (; mask != 0; mask &= mask - 1) {
        const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
        if (verify(text + at + bit)) return at + bit;
      }
    }
  } else {
    for (; at + 63 <= lastStart; at += 64) {
      const __m256i low = anyOf256<Variants>(rareText + at, rares);
      const __m256i high = anyOf256<Variants>(rareText + at + 32, rares);
      // testz against all ones is true only when no byte of either half hit, so 64 positions are
      // skipped with one branch.
      if (_mm256_testz_si256(_mm256_or_si256(low, high), _mm256_set1_epi8(-1))) continue;
      std::uint64_t mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
                           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
      for (; mask != 0; mask &= mask - 1) {
        const auto bit = static_cast<std::size_t>(__builtin_ctzll(mask));
        if (verify(text + at + bit)) return at + bit;
      }
    }
  }
  return npos;
}
#endif

std::size_t ByteFinder::find(std::string_view haystack, std::size_t from) const {
  const std::size_t m = pattern_.size();
  const std::size_t n = haystack.size();
  // Nothing is found for an empty pattern, a start past the end, or fewer than m bytes left; the
  // last check also keeps n - m from wrapping.
  if (m == 0 || from > n || n - from < m) return npos;
  const auto* text = reinterpret_cast<const std::uint8_t*>(haystack.data());
  const std::size_t lastStart = n - m;
  std::size_t at = from;
#if defined(__SSE2__)
  const int variants = std::max(rare_.count, twoProbes_ ? second_.count : 1);
  std::size_t found = npos;
  // Tested once, at the first call, and kept for later ones.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  auto blocks = [&]<int Variants>() {
    if (avx2) {
      found = twoProbes_ ? findBlocksAvx2<Variants, true>(text, at, lastStart)
                         : findBlocksAvx2<Variants, false>(text, at, lastStart);
      // When AVX2 finds nothing, the SSE2 scan carries on from its `at`, covering in steps of 16
      // or 32 part of the tail the wider steps left.
      if (found != npos) return;
    }
    found = twoProbes_ ? findBlocks<Variants, true>(text, at, lastStart)
                       : findBlocks<Variants, false>(text, at, lastStart);
  };
  // Counts from 3 up to MaxVariants share one instantiation, relying on the padded slots; a count
  // of MaxVariants + 1 runs no vector scan, so the scalar scan searches from `from`.
  if (variants == 1) {
    blocks.operator()<1>();
  } else if (variants == 2) {
    blocks.operator()<2>();
  } else if (variants <= MaxVariants) {
    blocks.operator()<MaxVariants>();
  }
  if (found != npos) return found;
#endif
  // With lastStart 100, from 0 and one probe, AVX2 tests 0 to 63, SSE2 64 to 95, and this scan 96
  // to 100.
  return findScalar(text, at, lastStart);
}

}  // namespace ferrowend
