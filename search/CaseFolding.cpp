#include "search/CaseFolding.h"

#include <QChar>

namespace ferrowend {

char16_t LowerUnit(char16_t unit) {
  // Qt leaves a character alone when its full lower case is longer than one character; U+0130 is the one
  // such letter, and its simple lower case is a plain i.
  if (unit == u'\u0130') return u'i';
  const char32_t lowered = QChar::toLower(static_cast<char32_t>(unit));
  return lowered > 0xFFFF ? unit : static_cast<char16_t>(lowered);
}

const ByteFinder::ClassTable& AsciiFold() {
  static const ByteFinder::ClassTable table = [] {
    ByteFinder::ClassTable classes{};
    for (int b = 0; b < 256; ++b) {
      classes[static_cast<std::size_t>(b)] =
          static_cast<std::uint8_t>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
    }
    return classes;
  }();
  return table;
}

}  // namespace ferrowend
