#pragma once

#include <string>
#include <string_view>

namespace ferrowend::bench {

// The word lists are kept readable as UTF-8 in the source and turned into the single-byte text the
// corpus is made of. Throws std::invalid_argument for a character Windows-1252 lacks.
std::string ToCp1252(std::string_view utf8);

}  // namespace ferrowend::bench
