#include "platform/Utf8Decoder.h"

#include "platform/TextDecoding.h"

#include <algorithm>
#include <cstring>

namespace ferrowend {
namespace {

constexpr char16_t Replacement = 0xFFFD;

// What the bytes at the start of `s` are: a whole valid sequence of `length` bytes, a maximal subpart of
// `length` bytes that cannot go on, or the start of a valid sequence that the end of `s` cuts off.
struct Sequence {
  enum class Kind { Valid, Broken, Cut } kind;
  std::size_t length;
  char32_t codePoint;
};

Sequence readSequence(const unsigned char* s, std::size_t size) {
  const unsigned char lead = s[0];
  std::size_t needed;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t value;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong below it
    if (lead == 0xED) high = 0x9F;  // surrogates above it
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong below it
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF above it
  } else {
    return {Sequence::Kind::Broken, 1, 0};
  }
  for (std::size_t k = 1; k <= needed; ++k) {
    if (k == size) return {Sequence::Kind::Cut, k, 0};
    const unsigned char next = s[k];
    if (next < low || next > high) return {Sequence::Kind::Broken, k, 0};
    low = 0x80;
    high = 0xBF;
    value = value << 6 | (next & 0x3F);
  }
  return {Sequence::Kind::Valid, needed + 1, value};
}

char16_t* put(char32_t codePoint, char16_t* out) {
  if (codePoint < 0x10000) {
    *out++ = static_cast<char16_t>(codePoint);
  } else {
    codePoint -= 0x10000;
    *out++ = static_cast<char16_t>(0xD800 + (codePoint >> 10));
    *out++ = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
  }
  return out;
}

}  // namespace

char16_t* Utf8Decoder::decode(std::string_view bytes, char16_t* out) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  if (heldSize_ > 0 && size > 0) {
    // The held start and enough of this piece to end it.
    unsigned char joined[4];
    std::memcpy(joined, held_, heldSize_);
    const std::size_t taken = std::min(size, 4 - heldSize_);
    std::memcpy(joined + heldSize_, s, taken);
    const Sequence sequence = readSequence(joined, heldSize_ + taken);
    if (sequence.kind == Sequence::Kind::Cut) {
      std::memcpy(held_, joined, sequence.length);
      heldSize_ = sequence.length;
      return out;
    }
    out = sequence.kind == Sequence::Kind::Valid ? put(sequence.codePoint, out) : (*out++ = Replacement, out);
    // The held bytes began a valid sequence, so what ends it lies in this piece.
    at = sequence.length - heldSize_;
    heldSize_ = 0;
  }
  while (at < size) {
    const std::size_t ascii = AsciiPrefixLength(bytes.substr(at));
    out = std::copy(s + at, s + at + ascii, out);
    at += ascii;
    if (at == size) break;
    const Sequence sequence = readSequence(s + at, size - at);
    if (sequence.kind == Sequence::Kind::Cut) {
      std::memcpy(held_, s + at, sequence.length);
      heldSize_ = sequence.length;
      break;
    }
    out = sequence.kind == Sequence::Kind::Valid ? put(sequence.codePoint, out) : (*out++ = Replacement, out);
    at += sequence.length;
  }
  return out;
}

char16_t* Utf8Decoder::finish(char16_t* out) {
  if (heldSize_ > 0) *out++ = Replacement;
  heldSize_ = 0;
  return out;
}

}  // namespace ferrowend
