#pragma once

#include "search/ByteFinder.h"

#include <QStringView>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrowend {

// Finds a lower-cased term in valid UTF-8 text ignoring case as the search of decoded text does: each
// character of the term matches every character that lowers onto it, whatever its length in UTF-8 (the
// Kelvin sign and k, the Angstrom sign and å). Candidates come from the byte forms of a few characters
// of the term, the anchor, found as bytes; the rest of the term is checked both ways from there. No
// character is decoded.
class Utf8FoldedFinder {
 public:
  // None when bytes cannot show the term: it holds half of a surrogate pair alone.
  static std::optional<Utf8FoldedFinder> compile(QStringView loweredTerm);

  // False when not even the anchor occurs in the bytes.
  bool mayOccurIn(std::string_view bytes) const;
  // The byte offset of every occurrence, in ascending order, appended to `starts`.
  void findAll(std::string_view text, std::vector<std::size_t>& starts) const;

 private:
  // The UTF-8 forms that match one character of the term, ASCII letters folded to lower case.
  using Forms = std::vector<std::string>;
  static constexpr std::size_t MostAnchors = 4;

  explicit Utf8FoldedFinder(std::vector<Forms> characters);
  bool matchesAround(std::string_view text, std::size_t anchorAt, std::size_t& start) const;

  std::vector<Forms> characters_;
  std::size_t anchorFirst_ = 0;      // the anchor's first character in the term
  std::vector<ByteFinder> anchors_;  // one a combination of the anchor's forms; none when nothing matches
  bool formsDifferInLength_ = false;
};

}  // namespace ferrowend
