#include "search/ByteFinder.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ferrowend {

ByteFinder::ByteFinder(std::string pattern) : pattern_(std::move(pattern)) {
  buildProbes();
}

ByteFinder::ByteFinder(std::string classPattern, const ClassTable& classes)
    : pattern_(std::move(classPattern)), classes_(classes), useClasses_(true) {
  buildProbes();
}

void ByteFinder::buildProbes() {
  if (pattern_.empty()) return;
  auto build = [&](std::uint8_t entry, Probe& probe) {
    if (!useClasses_) {
      probe.bytes[0] = entry;
      probe.count = 1;
      return;
    }
    for (int b = 0; b < 256; ++b) {
      if (classes_[static_cast<std::size_t>(b)] != entry) continue;
      if (probe.count == MaxVariants) {
        probe.count = MaxVariants + 1;  // too many for the vector probe: scalar search
        return;
      }
      probe.bytes[static_cast<std::size_t>(probe.count++)] = static_cast<std::uint8_t>(b);
    }
  };
  build(static_cast<std::uint8_t>(pattern_.front()), first_);
  build(static_cast<std::uint8_t>(pattern_.back()), last_);
  // Unused slots repeat the first variant, so a wider probe needs no count check per block.
  for (Probe* probe : {&first_, &last_}) {
    const auto used = static_cast<std::size_t>(std::min(probe->count, MaxVariants));
    std::fill(probe->bytes.begin() + static_cast<std::ptrdiff_t>(used), probe->bytes.end(), probe->bytes[0]);
  }
}

bool ByteFinder::probeMatches(const Probe& probe, std::uint8_t byte) const {
  if (!useClasses_) return byte == probe.bytes[0];
  return classes_[byte] == classes_[probe.bytes[0]];
}

bool ByteFinder::verifyMiddle(const std::uint8_t* candidate) const {
  const std::size_t m = pattern_.size();
  if (m <= 2) return true;
  if (!useClasses_) return std::memcmp(candidate + 1, pattern_.data() + 1, m - 2) == 0;
  for (std::size_t j = 1; j + 1 < m; ++j) {
    if (classes_[candidate[j]] != static_cast<std::uint8_t>(pattern_[j])) return false;
  }
  return true;
}

std::size_t ByteFinder::findScalar(const std::uint8_t* text, std::size_t from, std::size_t lastStart) const {
  const std::size_t m = pattern_.size();
  for (std::size_t i = from; i <= lastStart; ++i) {
    if (probeMatches(first_, text[i]) && probeMatches(last_, text[i + m - 1]) && verifyMiddle(text + i))
      return i;
  }
  return npos;
}

#if defined(__SSE2__)
template <int Variants>
std::size_t ByteFinder::findBlocks(const std::uint8_t* text, std::size_t& at, std::size_t lastStart) const {
  const std::size_t m = pattern_.size();
  __m128i firsts[Variants];
  __m128i lasts[Variants];
  for (int k = 0; k < Variants; ++k) {
    firsts[k] = _mm_set1_epi8(static_cast<char>(first_.bytes[static_cast<std::size_t>(k)]));
    lasts[k] = _mm_set1_epi8(static_cast<char>(last_.bytes[static_cast<std::size_t>(k)]));
  }
  for (; at + 15 <= lastStart; at += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + m - 1));
    __m128i hitA = _mm_cmpeq_epi8(a, firsts[0]);
    __m128i hitB = _mm_cmpeq_epi8(b, lasts[0]);
    for (int k = 1; k < Variants; ++k) {
      hitA = _mm_or_si128(hitA, _mm_cmpeq_epi8(a, firsts[k]));
      hitB = _mm_or_si128(hitB, _mm_cmpeq_epi8(b, lasts[k]));
    }
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(hitA, hitB)));
    while (mask != 0) {
      const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
      if (verifyMiddle(text + at + bit)) return at + bit;
      mask &= mask - 1;
    }
  }
  return npos;
}
#endif

std::size_t ByteFinder::find(std::string_view haystack, std::size_t from) const {
  const std::size_t m = pattern_.size();
  const std::size_t n = haystack.size();
  if (m == 0 || from > n || n - from < m) return npos;
  const auto* text = reinterpret_cast<const std::uint8_t*>(haystack.data());
  const std::size_t lastStart = n - m;
  std::size_t at = from;
#if defined(__SSE2__)
  const int variants = first_.count > last_.count ? first_.count : last_.count;
  std::size_t found = npos;
  if (variants == 1) {
    found = findBlocks<1>(text, at, lastStart);
  } else if (variants == 2) {
    found = findBlocks<2>(text, at, lastStart);
  } else if (variants <= MaxVariants) {
    found = findBlocks<MaxVariants>(text, at, lastStart);
  }
  if (found != npos) return found;
#endif
  return findScalar(text, at, lastStart);
}

}  // namespace ferrowend
