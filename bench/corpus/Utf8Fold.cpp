#include "Utf8Fold.h"

namespace ferrowend::bench {
namespace {

bool even(char32_t code) {
  return code % 2 == 0;
}

// The code points of two-byte UTF-8 (U+0080 to U+07FF) that have a lower case of the same length.
char32_t lowerTwoByte(char32_t code) {
  if (code >= 0xC0 && code <= 0xDE && code != 0xD7) return code + 0x20;
  // U+0130 and U+0131 (the dotted and dotless i) lower to other lengths or not at all.
  if ((code >= 0x100 && code <= 0x12F) || (code >= 0x132 && code <= 0x137) ||
      (code >= 0x14A && code <= 0x177)) {
    return even(code) ? code + 1 : code;
  }
  if ((code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E))
    return even(code) ? code : code + 1;
  if (code == 0x178) return 0xFF;
  if (code == 0x386) return 0x3AC;
  if (code >= 0x388 && code <= 0x38A) return code + 0x25;
  if (code == 0x38C) return 0x3CC;
  if (code == 0x38E || code == 0x38F) return code + 0x3F;
  if (code >= 0x391 && code <= 0x3AB && code != 0x3A2) return code + 0x20;
  if (code >= 0x400 && code <= 0x40F) return code + 0x50;
  if (code >= 0x410 && code <= 0x42F) return code + 0x20;
  if ((code >= 0x460 && code <= 0x481) || (code >= 0x48A && code <= 0x4BF))
    return even(code) ? code + 1 : code;
  return code;
}

}  // namespace

void FoldUtf8(std::string& text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead >= 'A' && lead <= 'Z') {
      text[at] = static_cast<char>(lead - 'A' + 'a');
      continue;
    }
    // Only two-byte sequences hold letters that fold here; the bytes of longer ones never look like a
    // two-byte lead, so stepping over them a byte at a time is safe.
    if (lead < 0xC0 || lead >= 0xE0 || at + 1 >= text.size()) continue;
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    if ((trail & 0xC0) != 0x80) continue;
    const char32_t lower = lowerTwoByte(static_cast<char32_t>(((lead & 0x1Fu) << 6) | (trail & 0x3Fu)));
    text[at] = static_cast<char>(0xC0 | (lower >> 6));
    text[at + 1] = static_cast<char>(0x80 | (lower & 0x3F));
    ++at;
  }
}

}  // namespace ferrowend::bench
