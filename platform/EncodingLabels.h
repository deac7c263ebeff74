#pragma once

#include <optional>
#include <string_view>

// The labels a page may name its encoding by, and the encodings they stand for, as the WHATWG Encoding
// Standard lists them: "latin1", "ascii" and "iso-8859-1" all name windows-1252, "utf8" and
// "unicode-1-1-utf-8" name utf-8, and so on.
namespace ferrowend {

// The encoding's name in the Encoding Standard ("utf-8", "shift_jis", "windows-1252", "replacement"...), for
// a label whose case and surrounding ASCII white space do not count; nothing for an unknown label.
std::optional<std::string_view> EncodingOfLabel(std::string_view label);

}  // namespace ferrowend
