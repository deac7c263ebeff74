#include "platform/XlsxCellText.h"

namespace ferrowend {
namespace {

bool IsHexDigit(char16_t u) {
  return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

// "_x" and four hex digits: the trailing "_" is not asked for, since the next unit may itself be written
// as an escape that starts with one. Escaping such a "_" once too often costs nothing: _x005F_ reads "_".
bool StartsEscape(const char16_t* at, const char16_t* end) {
  if (end - at < 6 || at[1] != u'x') return false;
  return IsHexDigit(at[2]) && IsHexDigit(at[3]) && IsHexDigit(at[4]) && IsHexDigit(at[5]);
}

char* AppendEscape(char* out, char16_t u) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  *out++ = '_';
  *out++ = 'x';
  for (int shift = 12; shift >= 0; shift -= 4) *out++ = Hex[(u >> shift) & 0xF];
  *out++ = '_';
  return out;
}

}  // namespace

char* AppendXlsxCellText(char* out, QStringView text) {
  const char16_t* at = text.utf16();
  const char16_t* const end = at + text.size();
  while (at != end) {
    const char16_t u = *at;
    if (u == u'_' && StartsEscape(at, end)) {
      out = AppendEscape(out, u);
      ++at;
    } else if (u < 0x80) {
      // NUL would end the C string the library is given; the other controls it escapes itself.
      if (u == 0)
        out = AppendEscape(out, u);
      else
        *out++ = static_cast<char>(u);
      ++at;
    } else if (u < 0x800) {
      *out++ = static_cast<char>(0xC0 | (u >> 6));
      *out++ = static_cast<char>(0x80 | (u & 0x3F));
      ++at;
    } else if (u >= 0xD800 && u < 0xDC00 && end - at > 1 && at[1] >= 0xDC00 && at[1] <= 0xDFFF) {
      const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(at[1]) - 0xDC00);
      *out++ = static_cast<char>(0xF0 | (c >> 18));
      *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
      at += 2;
    } else if ((u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFE) {
      out = AppendEscape(out, u);
      ++at;
    } else {
      *out++ = static_cast<char>(0xE0 | (u >> 12));
      *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (u & 0x3F));
      ++at;
    }
  }
  return out;
}

}  // namespace ferrowend
