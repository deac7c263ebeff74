#pragma once

#include <QStringView>

namespace ferrowend {

// The UTF-8 bytes of a text, written at `out` (room for 3 bytes per unit), exactly as QString::toUtf8
// gives them: a lone half of a surrogate pair becomes "?". Returns the end. No allocation, for writers
// that put millions of cells in one buffer.
inline char* AppendUtf8(char* out, QStringView text) {
  const char16_t* at = text.utf16();
  const char16_t* const end = at + text.size();
  while (at != end) {
    const char16_t u = *at++;
    if (u < 0x80) {
      *out++ = static_cast<char>(u);
    } else if (u < 0x800) {
      *out++ = static_cast<char>(0xC0 | (u >> 6));
      *out++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0xD800 || u > 0xDFFF) {
      *out++ = static_cast<char>(0xE0 | (u >> 12));
      *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0xDC00 && at != end && *at >= 0xDC00 && *at <= 0xDFFF) {
      const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(*at++) - 0xDC00);
      *out++ = static_cast<char>(0xF0 | (c >> 18));
      *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *out++ = '?';
    }
  }
  return out;
}

}  // namespace ferrowend
