#pragma once

#include "search/ByteFinder.h"

namespace ferrowend {

// Ignoring case lowers one UTF-16 unit to one unit by Unicode's simple lower-case mapping: a mapping
// that would leave the 16-bit range keeps the unit, so positions in the lowered text are positions in
// the text.
char16_t LowerUnit(char16_t unit);

// Byte classes for UTF-8 text: ASCII letters fold to lower case; every other byte, UTF-8's lead and
// continuation bytes above all, stays itself.
const ByteFinder::ClassTable& AsciiFold();

}  // namespace ferrowend
