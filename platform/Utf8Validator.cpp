#include "platform/Utf8Validator.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FERROWEND_X86 1
#endif

namespace ferrowend {
namespace {

// One bit per byte of 64: bytes from 0x80 (hi), continuation bytes (cont), leads from 0xE0 (three),
// from 0xF0 (four), and the leads that need a second look (rare): C0 and C1, which are never valid, and
// E0, ED, F0, F4, whose second byte has a narrower range. `three` and `four` also mark ASCII bytes.
struct Masks {
  std::uint64_t hi = 0;
  std::uint64_t cont = 0;
  std::uint64_t three = 0;
  std::uint64_t four = 0;
  std::uint64_t rare = 0;
  std::uint32_t units = 0;  // UTF-16 units the 64 bytes count
};

// Each byte but a continuation byte starts a unit, and a four-byte lead starts a second one.
std::uint32_t unitsOf(const Masks& m) {
  return static_cast<std::uint32_t>(64 - __builtin_popcountll(m.cont) + __builtin_popcountll(m.four & m.hi));
}

std::uint64_t bit(int mask, int shift) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(mask)) << shift;
}

// The masks of `blocks` blocks of 64 bytes. No branch on what the bytes are: in text with a letter
// outside ASCII every few dozen bytes, such a branch is mispredicted about every other block.
#ifdef FERROWEND_X86
void masksSse2(const unsigned char* p, std::size_t blocks, Masks* out) {
  for (; blocks > 0; --blocks, p += 64, ++out) {
    const auto* v = reinterpret_cast<const __m128i*>(p);
    const __m128i x0 = _mm_loadu_si128(v);
    const __m128i x1 = _mm_loadu_si128(v + 1);
    const __m128i x2 = _mm_loadu_si128(v + 2);
    const __m128i x3 = _mm_loadu_si128(v + 3);
    Masks m;
    int k = 0;
    for (const __m128i x : {x0, x1, x2, x3}) {
      const __m128i rare =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0xE0))),
                                    _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0xED)))),
                       _mm_cmpeq_epi8(_mm_and_si128(x, _mm_set1_epi8(static_cast<char>(0xFE))),
                                      _mm_set1_epi8(static_cast<char>(0xC0))));
      m.hi |= bit(_mm_movemask_epi8(x), 16 * k);
      m.cont |= bit(_mm_movemask_epi8(_mm_cmplt_epi8(x, _mm_set1_epi8(-64))), 16 * k);
      m.three |= bit(_mm_movemask_epi8(_mm_cmpgt_epi8(x, _mm_set1_epi8(-33))), 16 * k);
      m.four |= bit(_mm_movemask_epi8(_mm_cmpgt_epi8(x, _mm_set1_epi8(-17))), 16 * k);
      m.rare |= bit(_mm_movemask_epi8(rare), 16 * k);
      ++k;
    }
    m.units = unitsOf(m);
    *out = m;
  }
}

__attribute__((target("avx2,popcnt"))) void masksAvx2(const unsigned char* p, std::size_t blocks,
                                                      Masks* out) {
  for (; blocks > 0; --blocks, p += 64, ++out) {
    const auto* v = reinterpret_cast<const __m256i*>(p);
    const __m256i x0 = _mm256_loadu_si256(v);
    const __m256i x1 = _mm256_loadu_si256(v + 1);
    Masks m;
    int k = 0;
    for (const __m256i x : {x0, x1}) {
      const __m256i rare =
          _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(static_cast<char>(0xE0))),
                                          _mm256_cmpeq_epi8(x, _mm256_set1_epi8(static_cast<char>(0xED)))),
                          _mm256_cmpeq_epi8(_mm256_and_si256(x, _mm256_set1_epi8(static_cast<char>(0xFE))),
                                            _mm256_set1_epi8(static_cast<char>(0xC0))));
      m.hi |= bit(_mm256_movemask_epi8(x), 32 * k);
      m.cont |= bit(_mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(-64), x)), 32 * k);
      m.three |= bit(_mm256_movemask_epi8(_mm256_cmpgt_epi8(x, _mm256_set1_epi8(-33))), 32 * k);
      m.four |= bit(_mm256_movemask_epi8(_mm256_cmpgt_epi8(x, _mm256_set1_epi8(-17))), 32 * k);
      m.rare |= bit(_mm256_movemask_epi8(rare), 32 * k);
      ++k;
    }
    m.units = unitsOf(m);
    *out = m;
  }
}
#else
void masksScalar(const unsigned char* p, std::size_t blocks, Masks* out) {
  for (; blocks > 0; --blocks, p += 64, ++out) {
    Masks m;
    for (int i = 0; i < 64; ++i) {
      const unsigned char b = p[i];
      const std::uint64_t at = std::uint64_t{1} << i;
      if (b >= 0x80) m.hi |= at;
      if (b >= 0x80 && b < 0xC0) m.cont |= at;
      if (b < 0x80 || b >= 0xE0) m.three |= at;
      if (b < 0x80 || b >= 0xF0) m.four |= at;
      if (b == 0xE0 || b == 0xED || b == 0xC0 || b == 0xC1) m.rare |= at;
    }
    m.units = unitsOf(m);
    *out = m;
  }
}
#endif

using Kernel = void (*)(const unsigned char*, std::size_t, Masks*);

Kernel pickKernel(bool widest) {
#ifdef FERROWEND_X86
  if (widest && __builtin_cpu_supports("avx2")) return masksAvx2;
  return masksSse2;
#else
  (void)widest;
  return masksScalar;
#endif
}

Kernel kernel(bool widest) {
  static const Kernel best = pickKernel(true);
  static const Kernel baseline = pickKernel(false);
  return widest ? best : baseline;
}

// The second byte after a lead whose range is narrower than 80..BF; the structure check has made sure
// it is a continuation byte.
bool secondByteFits(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xE0:
      return second >= 0xA0;  // not overlong
    case 0xED:
      return second < 0xA0;  // not a surrogate
    case 0xF0:
      return second >= 0x90;  // not overlong
    case 0xF4:
      return second < 0x90;  // not beyond U+10FFFF
    default:
      return true;
  }
}

}  // namespace

// Each 64 bytes are checked as bit masks: every lead owes one, two or three continuation bytes, and the
// continuation bytes must be exactly those owed. Leads that are never valid and leads with a narrower
// second byte are few, and looked at one by one.
bool Utf8Validator::feed(std::string_view bytes, std::uint32_t* unitsPerBlock) {
  if (!valid_) return false;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  if (size == 0) return true;
  if (pendingLead_ != 0) {
    if (!secondByteFits(pendingLead_, s[0])) return valid_ = false;
    pendingLead_ = 0;
  }
  const Kernel masks = kernel(widest_);
  // The masks of up to 64 blocks at a time, then checked in order.
  constexpr std::size_t Group = 64;
  Masks group[Group];
  unsigned char tail[64];
  for (std::size_t at = 0; at < size;) {
    const std::size_t whole = (size - at) / 64;
    const std::size_t blocks = std::min(Group, std::max<std::size_t>(whole, 1));
    if (whole > 0) {
      masks(s + at, blocks, group);
    } else {
      // Zeros after the end read as ASCII, which owes nothing.
      std::memset(tail, 0, sizeof tail);
      std::memcpy(tail, s + at, size - at);
      masks(tail, 1, group);
    }
    for (std::size_t b = 0; b < blocks; ++b, at += 64) {
      const Masks& m = group[b];
      const std::size_t n = std::min<std::size_t>(64, size - at);
      const std::uint64_t cont = m.cont;
      const std::uint64_t lead = m.hi & ~cont;
      const std::uint64_t three = m.three & m.hi;
      const std::uint64_t four = m.four & m.hi;
      const std::uint64_t owed = lead << 1 | three << 2 | four << 3 | expected_;
      const std::uint64_t inside = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
      if ((owed & inside) != cont) return valid_ = false;
      const std::uint64_t beyond = lead >> 63 | three >> 62 | four >> 61;
      expected_ = n == 64 ? beyond : owed >> n | beyond << (64 - n);
      // Zeros after the end count as units, one each.
      if (unitsPerBlock) *unitsPerBlock++ = m.units - static_cast<std::uint32_t>(64 - n);
      const std::uint64_t rare = m.rare | four;
      if (rare != 0 && !checkRare(s, size, at, rare)) return valid_ = false;
    }
  }
  if (expected_ == 0) {
    heldSize_ = 0;
  } else {
    // The sequence still open began at the last lead, in this piece unless the piece is shorter.
    std::size_t back = 1;
    while (back <= std::min<std::size_t>(3, size) && (s[size - back] & 0xC0) == 0x80) ++back;
    heldSize_ = back <= size && (s[size - back] & 0xC0) != 0x80 ? back : heldSize_ + size;
  }
  return true;
}

bool Utf8Validator::checkRare(const unsigned char* s, std::size_t size, std::size_t at, std::uint64_t rare) {
  while (rare != 0) {
    const std::size_t i = at + static_cast<std::size_t>(__builtin_ctzll(rare));
    rare &= rare - 1;
    const unsigned char lead = s[i];
    if (lead == 0xC0 || lead == 0xC1 || lead >= 0xF5) return false;
    if (i + 1 < size) {
      if (!secondByteFits(lead, s[i + 1])) return false;
    } else {
      pendingLead_ = lead;
    }
  }
  return true;
}

}  // namespace ferrowend
