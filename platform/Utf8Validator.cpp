#include "platform/Utf8Validator.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ferrowend {
namespace {

std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The well-formed sequences of the Unicode standard's table: only the second byte's range depends on the
// lead, which is where overlong forms, surrogates and code points beyond U+10FFFF are shut out.
bool wellFormed(const unsigned char* s, std::size_t length) {
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  switch (s[0]) {
    case 0xE0:
      low = 0xA0;
      break;
    case 0xED:
      high = 0x9F;
      break;
    case 0xF0:
      low = 0x90;
      break;
    case 0xF4:
      high = 0x8F;
      break;
    default:
      break;
  }
  if (s[1] < low || s[1] > high) return false;
  for (std::size_t k = 2; k < length; ++k) {
    if ((s[k] & 0xC0) != 0x80) return false;
  }
  return true;
}

// The first byte from `at` on that is not ASCII, or `size`. Markup is mostly ASCII even in UTF-8, so
// runs of it are passed over 32 bytes at a time.
std::size_t skipAscii(const unsigned char* s, std::size_t at, std::size_t size) {
#ifdef __SSE2__
  for (; at + 32 <= size; at += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at + 16));
    const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(low)) |
                      static_cast<std::uint32_t>(_mm_movemask_epi8(high)) << 16;
    if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  for (; at + 8 <= size; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, s + at, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  while (at < size && s[at] < 0x80) ++at;
  return at;
}

}  // namespace

bool Utf8Validator::feed(std::string_view bytes) {
  if (!valid_) return false;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  if (heldSize_ > 0) {
    const std::size_t length = sequenceLength(held_[0]);
    while (heldSize_ < length && at < size) held_[heldSize_++] = s[at++];
    if (heldSize_ < length) return true;
    heldSize_ = 0;
    if (!wellFormed(held_, length)) return valid_ = false;
  }
  while (true) {
    at = skipAscii(s, at, size);
    if (at == size) return true;
    const std::size_t length = sequenceLength(s[at]);
    if (length == 0) return valid_ = false;
    if (size - at < length) {
      heldSize_ = size - at;
      std::memcpy(held_, s + at, heldSize_);
      return true;
    }
    if (!wellFormed(s + at, length)) return valid_ = false;
    at += length;
  }
}

}  // namespace ferrowend
