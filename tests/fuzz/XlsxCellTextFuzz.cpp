// A cell's text, escaped for libxlsxwriter, against the OOXML rule read back by a reader of our own: after
// the library's own escaping the text is valid XML 1.0 character data, and decoding its _xHHHH_ escapes
// in one pass from the left gives back every UTF-16 unit of the text.
#include "FuzzCheck.h"
#include "platform/XlsxCellText.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace {

using namespace ferrowend;

// Units that make escapes, near-escapes and what XML cannot hold likely; a byte from 0xC0 up takes the
// next byte with it as any unit at all.
constexpr char16_t Alphabet[] = {u'_',   u'x',   u'X',   u'0',   u'5',   u'9',   u'A',   u'D',   u'F',
                                 u'a',   u'f',   u'G',   0,      u'\t',  u'\n',  u'\r',  0x01,   0x1F,
                                 0x7F,   u'<',   u'&',   u'>',   0xE9,   0x4E2D, 0xFFFD, 0xFFFE, 0xFFFF,
                                 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xD83D, 0xDE00, u' '};

QString textOf(const std::uint8_t* data, std::size_t size) {
  QString text;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] >= 0xC0 && i + 1 < size) {
      text.append(QChar(char16_t(((data[i] & 0x3F) << 10) ^ (data[i + 1] << 2) ^ data[i + 1])));
      ++i;
    } else {
      text.append(QChar(Alphabet[data[i] % std::size(Alphabet)]));
    }
  }
  return text;
}

// Strict UTF-8 to code points: no overlong forms, no encoded surrogates, nothing past U+10FFFF.
std::optional<std::vector<char32_t>> decodeUtf8(const char* begin, const char* end) {
  std::vector<char32_t> points;
  for (const auto* at = reinterpret_cast<const unsigned char*>(begin);
       at != reinterpret_cast<const unsigned char*>(end);) {
    const unsigned char lead = *at++;
    int more = 0;
    char32_t point = lead;
    if (lead >= 0xF0 && lead < 0xF5)
      more = 3, point = lead & 0x07;
    else if (lead >= 0xE0 && lead < 0xF0)
      more = 2, point = lead & 0x0F;
    else if (lead >= 0xC2 && lead < 0xE0)
      more = 1, point = lead & 0x1F;
    else if (lead >= 0x80)
      return std::nullopt;
    for (int k = 0; k < more; ++k) {
      if (at == reinterpret_cast<const unsigned char*>(end) || (*at & 0xC0) != 0x80) return std::nullopt;
      point = (point << 6) | (*at++ & 0x3F);
    }
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (point < least[more] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
    points.push_back(point);
  }
  return points;
}

// What libxlsxwriter writes for a cell's code points: the C0 controls but TAB and LF as _xHHHH_.
std::vector<char32_t> escapedByLibrary(const std::vector<char32_t>& points) {
  std::vector<char32_t> written;
  for (char32_t point : points) {
    if (point < 0x20 && point != u'\t' && point != u'\n') {
      const char hex[] = "0123456789ABCDEF";
      for (char c : {'_', 'x', '0', '0', hex[point >> 4], hex[point & 0xF], '_'})
        written.push_back(char32_t(c));
    } else {
      written.push_back(point);
    }
  }
  return written;
}

bool isXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

int hexValue(char32_t c) {
  if (c >= '0' && c <= '9') return int(c - '0');
  if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
  return -1;
}

// The reader's side of the rule: "_x", four hex digits and "_" stand for one UTF-16 unit, found in one
// pass from the left; everything else is itself.
std::u16string decodedByRule(const std::vector<char32_t>& points) {
  std::u16string units;
  for (std::size_t i = 0; i < points.size();) {
    if (points[i] == '_' && i + 6 < points.size() && points[i + 1] == 'x' && points[i + 6] == '_') {
      int unit = 0;
      bool hex = true;
      for (std::size_t k = 2; k < 6; ++k) {
        hex = hex && hexValue(points[i + k]) >= 0;
        unit = unit * 16 + hexValue(points[i + k]);
      }
      if (hex) {
        units.push_back(char16_t(unit));
        i += 7;
        continue;
      }
    }
    const char32_t point = points[i++];
    if (point >= 0x10000) {
      units.push_back(char16_t(0xD800 + ((point - 0x10000) >> 10)));
      units.push_back(char16_t(0xDC00 + ((point - 0x10000) & 0x3FF)));
    } else {
      units.push_back(char16_t(point));
    }
  }
  return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 400) return 0;
  const QString text = textOf(data, size);
  std::vector<char> out(std::size_t(XlsxCellTextRoom(text.size())) + 1);
  const char* end = AppendXlsxCellText(out.data(), text);
  FUZZ_CHECK(end - out.data() <= XlsxCellTextRoom(text.size()));
  // The library is handed a C string: a NUL would cut the cell.
  FUZZ_CHECK(std::find(static_cast<const char*>(out.data()), end, '\0') == end);
  const std::optional<std::vector<char32_t>> points = decodeUtf8(out.data(), end);
  FUZZ_CHECK(points.has_value());
  const std::vector<char32_t> written = escapedByLibrary(*points);
  for (char32_t c : written) FUZZ_CHECK(isXmlChar(c));
  FUZZ_CHECK(decodedByRule(written) ==
             std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
  return 0;
}
