#include "TermCounter.h"

#include "Utf8Fold.h"

#include <algorithm>

namespace ferrowend::bench {
namespace {

char foldAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Matches that end past `fresh` (the start of the new bytes); the others were counted with the previous
// piece.
std::uint64_t countFrom(std::string_view text, std::string_view term, std::size_t fresh) {
  std::uint64_t count = 0;
  const std::size_t first = fresh >= term.size() ? fresh - term.size() + 1 : 0;
  for (std::size_t at = text.find(term, first); at != std::string_view::npos; at = text.find(term, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace

TermCounter::TermCounter(std::vector<std::string> terms, Folding folding)
    : terms_(std::move(terms)),
      folding_(folding),
      foldedTerms_(terms_),
      exact_(terms_.size()),
      folded_(terms_.size()) {
  for (std::string& term : foldedTerms_) {
    fold(term);
    longest_ = std::max(longest_, term.size());
  }
}

void TermCounter::feed(std::string_view piece) {
  bytes_ += piece.size();
  char previous = carry_.empty() ? '\0' : carry_.back();
  for (char c : piece) {
    if (c == '\n') ++(previous == '\r' ? crlf_ : lf_);
    if (static_cast<unsigned char>(c) >= 0x80) ++high_;
    previous = c;
  }

  std::string text = carry_;
  const std::size_t fresh = text.size();
  text.append(piece);
  for (std::size_t i = 0; i < terms_.size(); ++i) exact_[i] += countFrom(text, terms_[i], fresh);
  // Folding keeps every length, so a match in the folded text is one at the same place in the text. A
  // carry that begins inside a UTF-8 sequence keeps that sequence's tail unfolded, where no match starts.
  std::string folded(text);
  fold(folded);
  for (std::size_t i = 0; i < terms_.size(); ++i) folded_[i] += countFrom(folded, foldedTerms_[i], fresh);

  const std::size_t keep = std::min(text.size(), longest_ - 1);
  carry_.assign(text, text.size() - keep, keep);
}

void TermCounter::endFile() {
  carry_.clear();
}

void TermCounter::fold(std::string& text) const {
  if (folding_ == Folding::Utf8) {
    FoldUtf8(text);
  } else {
    std::transform(text.begin(), text.end(), text.begin(), foldAscii);
  }
}

}  // namespace ferrowend::bench
