#pragma once

#include <string>
#include <vector>

namespace ferrowend::bench {

// The words the corpus is made of, already in Windows-1252. None of them holds a planted term, in any
// case, so the planted rates are the real ones.
struct Vocabulary {
  std::vector<std::string> plain;     // ASCII words, most of the prose
  std::vector<std::string> accented;  // words with single-byte letters above 0x7F
  std::vector<std::string> names;     // people and places, for cells
  std::vector<std::string> classes;   // CSS class names
  std::vector<std::string> marks;     // typographic punctuation above 0x7F

  static const Vocabulary& instance();
};

}  // namespace ferrowend::bench
