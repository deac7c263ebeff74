#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ferrowend::bench {

// Counts terms in text that arrives in pieces, matches across piece boundaries included, so the
// generator can report what it really wrote rather than what it meant to plant. Ignoring case folds
// ASCII only on Windows-1252 text (its terms are ASCII and no letter above 0x7F folds to ASCII), and the
// letters FoldUtf8 knows on UTF-8 text.
class TermCounter {
 public:
  enum class Folding { Ascii, Utf8 };

  explicit TermCounter(std::vector<std::string> terms, Folding folding = Folding::Ascii);

  void feed(std::string_view piece);
  // Starts a new file: a match never spans two files.
  void endFile();

  const std::vector<std::string>& terms() const { return terms_; }
  std::uint64_t exact(std::size_t term) const { return exact_[term]; }
  std::uint64_t ignoringCase(std::size_t term) const { return folded_[term]; }
  std::uint64_t bytes() const { return bytes_; }
  std::uint64_t crlfLines() const { return crlf_; }
  std::uint64_t lfLines() const { return lf_; }
  std::uint64_t highBytes() const { return high_; }

 private:
  void fold(std::string& text) const;

  std::vector<std::string> terms_;
  Folding folding_;
  std::vector<std::string> foldedTerms_;
  std::vector<std::uint64_t> exact_;
  std::vector<std::uint64_t> folded_;
  std::string carry_;  // the previous piece's last bytes, for matches across the boundary
  std::size_t longest_ = 0;
  std::uint64_t bytes_ = 0;
  std::uint64_t crlf_ = 0;
  std::uint64_t lf_ = 0;
  std::uint64_t high_ = 0;
};

}  // namespace ferrowend::bench
