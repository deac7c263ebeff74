#pragma once

#include <cstddef>
#include <string>

namespace ferrowend::bench {

// Windows-1252 HTML-like text: tags, attributes and prose with accented letters and typographic quotes,
// so snippets decode the way real pages do. The same size always gives the same text.
std::string MakeHtmlText(std::size_t size);

}  // namespace ferrowend::bench
