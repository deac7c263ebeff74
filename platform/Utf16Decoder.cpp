/*
 * Turns byte pairs into UTF-16 units in the chosen byte order. An odd last byte is held over to
 * pair with the next non-empty piece's first byte.
 */
#include "platform/Utf16Decoder.h"

namespace ferrowend {

char16_t* Utf16Decoder::decode(std::string_view bytes, char16_t* out) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto unitOf = [&](unsigned first, unsigned second) {
    return static_cast<char16_t>(bigEndian_ ? first << 8 | second : second << 8 | first);
  };
  std::size_t at = 0;
  if (heldByte_ >= 0 && !bytes.empty()) {
    *out++ = unitOf(static_cast<unsigned>(heldByte_), s[at++]);
    heldByte_ = -1;
  }
  for (; at + 2 <= bytes.size(); at += 2) *out++ = unitOf(s[at], s[at + 1]);
  if (at < bytes.size()) heldByte_ = s[at];
  return out;
}

char16_t* Utf16Decoder::finish(char16_t* out) {
  // A byte still held at the end never completes a unit, so it becomes one U+FFFD.
  if (heldByte_ >= 0) *out++ = 0xFFFD;
  heldByte_ = -1;
  return out;
}

}  // namespace ferrowend
