#pragma once

#include <string>

namespace ferrowend::bench {

// Lowers, in place, the cased letters the UTF-8 corpus is made of: ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic. Each of them keeps its length in UTF-8, so positions hold. Letters that fold across
// scripts or lengths (the Kelvin sign, long s, dotted capital I) are kept out of the corpus instead, so
// this agrees with a full Unicode fold on everything the corpus holds. Bytes that are not UTF-8 stay.
void FoldUtf8(std::string& text);

}  // namespace ferrowend::bench
