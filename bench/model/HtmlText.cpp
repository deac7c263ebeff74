/*
 * Builds HTML-like text of an exact byte length from repeated elements: an opener, three to eleven
 * words each followed by a space, then the closer with the opener's index. A local generator,
 * seeded the same way on every call, picks each tag and word, so equal sizes give equal text.
 */
#include "HtmlText.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace ferrowend::bench {
namespace {

// Entries mix ASCII words with ones holding bytes above 0x7F; "stra\xDF" "e" is split so that the
// hex escape does not take in the following e.
constexpr std::array<std::string_view, 16> Words = {"the",
                                                    "caf\xE9",
                                                    "order",
                                                    "r\xE9sum\xE9",
                                                    "price",
                                                    "\x80 12,50",
                                                    "delivery",
                                                    "na\xEFve",
                                                    "\x93quoted\x94",
                                                    "stra\xDF"
                                                    "e",
                                                    "invoice",
                                                    "M\xFCller",
                                                    "customer",
                                                    "\x96",
                                                    "total",
                                                    "se\xF1or"};
constexpr std::array<std::string_view, 6> Openers = {
    "<p class=\"body\">",          "<td align=\"right\">", "<li>",
    "<span style=\"color:#336\">", "<h2 id=\"s4\">",       "<a href=\"../catalogue/item.html\">"};
// Closers[i] closes Openers[i], so both arrays must keep the same length and order.
constexpr std::array<std::string_view, 6> Closers = {"</p>\r\n", "</td>\r\n", "</li>\r\n",
                                                     "</span>",  "</h2>\r\n", "</a>"};

}  // namespace

std::string MakeHtmlText(std::size_t size) {
  std::string text;
  text.reserve(size + 64);
  std::uint32_t state = 12345;
  const auto next = [&state](std::size_t bound) {
    state = state * 1664525u + 1013904223u;  // a fixed sequence keeps runs comparable
    // The shift drops the low bits, which repeat soonest in this kind of generator; the modulo
    // maps the rest to 0..bound-1, so next(9) gives 0 to 8.
    return static_cast<std::size_t>(state >> 8) % bound;
  };
  while (text.size() < size) {
    const std::size_t tag = next(Openers.size());
    text += Openers[tag];
    for (std::size_t n = 3 + next(9); n > 0; --n) {
      text += Words[next(Words.size())];
      text += ' ';
    }
    text += Closers[tag];
  }
  // The last element usually runs past size, so resize cuts it, often mid-tag; the result is
  // exactly size bytes, and size 0 gives an empty string.
  text.resize(size);
  return text;
}

}  // namespace ferrowend::bench
