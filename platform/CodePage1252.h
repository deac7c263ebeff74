#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <string_view>

// Windows-1252, the single-byte code page that stands for the system's ANSI page. Its five unassigned
// bytes map to the C1 controls of the same value, so every byte decodes and decoding is reversible.
namespace ferrowend::cp1252 {

// A character's UTF-8 bytes; a byte of this page needs at most three.
struct Utf8Char {
  std::array<char, 3> bytes;
  unsigned char size;
};

// Every byte's character, and its UTF-8 form. Built by the compiler, so no code builds it again.
struct Table {
  std::array<char16_t, 256> unicode;
  std::array<Utf8Char, 256> utf8;
};

namespace detail {
// 0x80..0x9F; the rest of the page is Latin-1.
inline constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr Table BuildTable() {
  Table table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char16_t ch = byte >= 0x80 && byte < 0xA0 ? HighControls[byte - 0x80] : static_cast<char16_t>(byte);
    table.unicode[byte] = ch;
    Utf8Char& out = table.utf8[byte];
    if (ch < 0x80) {
      out = {{static_cast<char>(ch), 0, 0}, 1};
    } else if (ch < 0x800) {
      out = {{static_cast<char>(0xC0 | (ch >> 6)), static_cast<char>(0x80 | (ch & 0x3F)), 0}, 2};
    } else {
      out = {{static_cast<char>(0xE0 | (ch >> 12)), static_cast<char>(0x80 | ((ch >> 6) & 0x3F)),
              static_cast<char>(0x80 | (ch & 0x3F))},
             3};
    }
  }
  return table;
}

inline constexpr Table TheTable = BuildTable();

std::optional<unsigned char> fromUnicodeOutsideLatin1(char16_t ch);
}  // namespace detail

constexpr const Table& table() {
  return detail::TheTable;
}

inline char16_t toUnicode(unsigned char byte) {
  return detail::TheTable.unicode[byte];
}

// The byte for a character, or nothing when the code page lacks it.
inline std::optional<unsigned char> fromUnicode(char16_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<unsigned char>(ch);
  return detail::fromUnicodeOutsideLatin1(ch);
}

// Writes the text's bytes at `out` (one per character) and returns their end; nullptr at the first
// character the code page lacks.
char* encodeInto(char* out, QStringView text);

QString decode(std::string_view bytes);
// Characters the code page lacks become "?".
QByteArray encode(QStringView text);
bool canEncode(QStringView text);

}  // namespace ferrowend::cp1252
