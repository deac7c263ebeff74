/*
 * Converts UTF-8 to Windows-1252 one code point at a time. ASCII and 0xA0 to 0xFF keep their value
 * as the byte, the 0x80 to 0x9F bytes come from a table, and anything else throws.
 */
#include "Cp1252.h"

#include <stdexcept>

namespace ferrowend::bench {
namespace {

struct Remapped {
  char32_t code;
  unsigned char byte;
};

// The 0x80-0x9F range, where the code page departs from Latin-1.
constexpr Remapped RemappedCodes[] = {
    {U'€', 0x80}, {U'‚', 0x82}, {U'ƒ', 0x83}, {U'„', 0x84}, {U'…', 0x85}, {U'†', 0x86}, {U'‡', 0x87},
    {U'ˆ', 0x88}, {U'‰', 0x89}, {U'Š', 0x8A}, {U'‹', 0x8B}, {U'Œ', 0x8C}, {U'Ž', 0x8E}, {U'‘', 0x91},
    {U'’', 0x92}, {U'“', 0x93}, {U'”', 0x94}, {U'•', 0x95}, {U'–', 0x96}, {U'—', 0x97}, {U'˜', 0x98},
    {U'™', 0x99}, {U'š', 0x9A}, {U'›', 0x9B}, {U'œ', 0x9C}, {U'ž', 0x9E}, {U'Ÿ', 0x9F},
};

// The lead byte gives the number of continuation bytes and its mask gives the payload: é is C3 A9,
// so extra is 1, the lead keeps C3 & 0x1F = 3, and (3 << 6) | 0x29 gives 0xE9.
char32_t nextCode(std::string_view utf8, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at++]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    if (at >= utf8.size()) throw std::invalid_argument("truncated UTF-8 in a word list");
    code = (code << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3Fu);
  }
  return code;
}

}  // namespace

std::string ToCp1252(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t code = nextCode(utf8, at);
    // Code points 0x80 to 0x9F fall through to the table, because their bytes carry other
    // characters in this code page.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
      bytes.push_back(static_cast<char>(code));
      continue;
    }
    bool found = false;
    for (const Remapped& remapped : RemappedCodes) {
      if (remapped.code != code) continue;
      bytes.push_back(static_cast<char>(remapped.byte));
      found = true;
      break;
    }
    if (!found) throw std::invalid_argument("a word list character has no Windows-1252 byte");
  }
  return bytes;
}

}  // namespace ferrowend::bench
