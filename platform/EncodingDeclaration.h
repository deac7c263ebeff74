#pragma once

#include <optional>
#include <string_view>

namespace ferrowend {

// How many bytes at the start of a file a declaration is looked for in, as browsers look.
inline constexpr std::size_t DeclarationReach = 1024;

// The encoding that the first 1,024 of `bytes` declare, found as the HTML Standard's prescan finds it: a
// <meta charset>, or a <meta http-equiv="Content-Type"> with a charset in its content, outside comments;
// failing that, the encoding of an XML declaration that starts the bytes. The name is the Encoding
// Standard's (see EncodingOfLabel); a declared UTF-16 counts as UTF-8 and x-user-defined as
// windows-1252, as browsers take them. Bytes that begin as an XML declaration in UTF-16 give "utf-16le"
// or "utf-16be": those bytes are that text.
std::optional<std::string_view> DeclaredEncoding(std::string_view bytes);

}  // namespace ferrowend
