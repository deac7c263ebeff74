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

// The masks of 64 bytes. No branch on what the bytes are: in text with a letter outside ASCII every few
// dozen bytes, such a branch is mispredicted about every other block.
#ifdef FERROWEND_X86
inline Masks masksSse2(const unsigned char* p) {
  Masks m;
  for (int k = 0; k < 4; ++k) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p) + k);
    const __m128i rare = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0xE0))),
                                                   _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0xED)))),
                                      _mm_cmpeq_epi8(_mm_and_si128(x, _mm_set1_epi8(static_cast<char>(0xFE))),
                                                     _mm_set1_epi8(static_cast<char>(0xC0))));
    m.hi |= bit(_mm_movemask_epi8(x), 16 * k);
    m.cont |= bit(_mm_movemask_epi8(_mm_cmplt_epi8(x, _mm_set1_epi8(-64))), 16 * k);
    m.three |= bit(_mm_movemask_epi8(_mm_cmpgt_epi8(x, _mm_set1_epi8(-33))), 16 * k);
    m.four |= bit(_mm_movemask_epi8(_mm_cmpgt_epi8(x, _mm_set1_epi8(-17))), 16 * k);
    m.rare |= bit(_mm_movemask_epi8(rare), 16 * k);
  }
  m.units = unitsOf(m);
  return m;
}

__attribute__((target("avx2,popcnt"))) inline Masks masksAvx2(const unsigned char* p) {
  Masks m;
  for (int k = 0; k < 2; ++k) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p) + k);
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
  }
  m.units = unitsOf(m);
  return m;
}

// Compares give their masks directly, one bit per byte of the 64.
__attribute__((target("avx512f,avx512bw,popcnt"))) inline Masks masksAvx512(const unsigned char* p) {
  const __m512i x = _mm512_loadu_si512(p);
  Masks m;
  m.hi = _mm512_movepi8_mask(x);
  m.cont = _mm512_cmplt_epi8_mask(x, _mm512_set1_epi8(-64));
  m.three = _mm512_cmpgt_epi8_mask(x, _mm512_set1_epi8(-33));
  m.four = _mm512_cmpgt_epi8_mask(x, _mm512_set1_epi8(-17));
  m.rare = _mm512_cmpeq_epi8_mask(x, _mm512_set1_epi8(static_cast<char>(0xE0))) |
           _mm512_cmpeq_epi8_mask(x, _mm512_set1_epi8(static_cast<char>(0xED))) |
           _mm512_cmpeq_epi8_mask(_mm512_and_si512(x, _mm512_set1_epi8(static_cast<char>(0xFE))),
                                  _mm512_set1_epi8(static_cast<char>(0xC0)));
  m.units = unitsOf(m);
  return m;
}
#else
inline Masks masksScalar(const unsigned char* p) {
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
  return m;
}
#endif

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

// What the check carries from one block to the next: the continuation bytes owed by a sequence begun
// before (one bit per coming byte), and a lead whose narrower second byte has not come yet.
struct Carry {
  std::uint64_t expected = 0;
  unsigned char pendingLead = 0;
};

// Leads that are never valid, and leads whose second byte has a narrower range, one by one.
bool checkRare(const unsigned char* s, std::size_t size, std::size_t at, std::uint64_t rare, Carry& carry) {
  while (rare != 0) {
    const std::size_t i = at + static_cast<std::size_t>(__builtin_ctzll(rare));
    rare &= rare - 1;
    const unsigned char lead = s[i];
    if (lead == 0xC0 || lead == 0xC1 || lead >= 0xF5) return false;
    if (i + 1 < size) {
      if (!secondByteFits(lead, s[i + 1])) return false;
    } else {
      carry.pendingLead = lead;
    }
  }
  return true;
}

// Every lead owes one, two or three continuation bytes, and the continuation bytes must be exactly those
// owed. `n` bytes of the block are the text's (64 but at the end).
[[gnu::always_inline]] inline bool checkBlock(const Masks& m, std::size_t n, const unsigned char* s,
                                              std::size_t size, std::size_t at, Carry& carry,
                                              std::uint32_t*& units) {
  const std::uint64_t lead = m.hi & ~m.cont;
  const std::uint64_t three = m.three & m.hi;
  const std::uint64_t four = m.four & m.hi;
  const std::uint64_t owed = lead << 1 | three << 2 | four << 3 | carry.expected;
  const std::uint64_t inside = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
  if ((owed & inside) != m.cont) return false;
  const std::uint64_t beyond = lead >> 63 | three >> 62 | four >> 61;
  carry.expected = n == 64 ? beyond : owed >> n | beyond << (64 - n);
  // Zeros after the end count as units, one each.
  if (units) *units++ = m.units - static_cast<std::uint32_t>(64 - n);
  const std::uint64_t rare = m.rare | four;
  return rare == 0 || checkRare(s, size, at, rare, carry);
}

// How far the check has come, passed by value so that it is worked on in registers: through references,
// each block would store and load it again, and the carry would wait on that store.
struct Walk {
  std::size_t at;
  Carry carry;
  std::uint32_t* units;
  bool valid = true;
};

using WholeBlocks = Walk (*)(const unsigned char*, std::size_t, Walk);

// The masks are made and checked in one loop per instruction set, so they never leave the registers.
#ifdef FERROWEND_X86
__attribute__((target("avx2,popcnt"))) Walk wholeBlocksAvx2(const unsigned char* s, std::size_t size,
                                                            Walk w) {
  for (; w.valid && size - w.at >= 64; w.at += 64)
    w.valid = checkBlock(masksAvx2(s + w.at), 64, s, size, w.at, w.carry, w.units);
  return w;
}

__attribute__((target("avx512f,avx512bw,popcnt"))) Walk wholeBlocksAvx512(const unsigned char* s,
                                                                          std::size_t size, Walk w) {
  for (; w.valid && size - w.at >= 64; w.at += 64)
    w.valid = checkBlock(masksAvx512(s + w.at), 64, s, size, w.at, w.carry, w.units);
  return w;
}

Walk wholeBlocksSse2(const unsigned char* s, std::size_t size, Walk w) {
  for (; w.valid && size - w.at >= 64; w.at += 64)
    w.valid = checkBlock(masksSse2(s + w.at), 64, s, size, w.at, w.carry, w.units);
  return w;
}

Masks masksBaseline(const unsigned char* p) {
  return masksSse2(p);
}
#else
Walk wholeBlocksScalar(const unsigned char* s, std::size_t size, Walk w) {
  for (; w.valid && size - w.at >= 64; w.at += 64)
    w.valid = checkBlock(masksScalar(s + w.at), 64, s, size, w.at, w.carry, w.units);
  return w;
}

Masks masksBaseline(const unsigned char* p) {
  return masksScalar(p);
}
#endif

WholeBlocks pickWholeBlocks(Utf8Validator::Vectors vectors) {
#ifdef FERROWEND_X86
  using Vectors = Utf8Validator::Vectors;
  if (vectors == Vectors::Widest && __builtin_cpu_supports("avx512bw")) return wholeBlocksAvx512;
  if (vectors != Vectors::Baseline && __builtin_cpu_supports("avx2")) return wholeBlocksAvx2;
  return wholeBlocksSse2;
#else
  (void)vectors;
  return wholeBlocksScalar;
#endif
}

WholeBlocks wholeBlocks(Utf8Validator::Vectors vectors) {
  using Vectors = Utf8Validator::Vectors;
  static const WholeBlocks picked[] = {pickWholeBlocks(Vectors::Widest), pickWholeBlocks(Vectors::Avx2),
                                       pickWholeBlocks(Vectors::Baseline)};
  return picked[static_cast<int>(vectors)];
}

}  // namespace

bool Utf8Validator::feed(std::string_view bytes, std::uint32_t* unitsPerBlock) {
  if (!valid_) return false;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  if (size == 0) return true;
  Carry carry{expected_, 0};
  if (pendingLead_ != 0) {
    if (!secondByteFits(pendingLead_, s[0])) return valid_ = false;
    pendingLead_ = 0;
  }
  const Walk walked = wholeBlocks(vectors_)(s, size, Walk{0, carry, unitsPerBlock});
  if (!walked.valid) return valid_ = false;
  const std::size_t at = walked.at;
  carry = walked.carry;
  unitsPerBlock = walked.units;
  if (at < size) {
    // Zeros after the end read as ASCII, which owes nothing.
    unsigned char tail[64] = {};
    std::memcpy(tail, s + at, size - at);
    if (!checkBlock(masksBaseline(tail), size - at, s, size, at, carry, unitsPerBlock)) return valid_ = false;
  }
  expected_ = carry.expected;
  pendingLead_ = carry.pendingLead;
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

}  // namespace ferrowend
