#pragma once

#include <string>
#include <vector>

namespace ferrowend::bench {

// The words of the UTF-8 corpus, by script. None holds a planted term in any case, and no word holds the
// first letter of the caseless term, since words of that script are written without spaces between them.
struct Utf8Vocabulary {
  std::vector<std::string> english;   // ASCII, and the unaccented words of the Latin-script languages
  std::vector<std::string> accented;  // Latin letters above U+007F: German, French, Spanish, Polish, Czech...
  std::vector<std::string> cyrillic;  // Russian and Ukrainian
  std::vector<std::string> greek;
  std::vector<std::string> cjk;      // Chinese, Japanese and Korean
  std::vector<std::string> emoji;    // single code points, with variation selectors, joined and flags
  std::vector<std::string> marks;    // typographic punctuation
  std::vector<std::string> classes;  // CSS classes
  std::vector<std::string> paths;    // link targets

  static const Utf8Vocabulary& instance();
};

}  // namespace ferrowend::bench
