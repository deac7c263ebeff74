#pragma once

#include "search/ByteFinder.h"
#include "search/ChunkView.h"
#include "search/Utf8FoldedFinder.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace ferrowend {

// One term compiled for one comparison. Ignoring case lower-cases the term and the text one character to
// one character (Unicode's simple mapping), so a position in the lowered text is the same position in the
// text. Every occurrence is found, overlapping ones included: the next search starts one character after the
// previous match.
class Searcher {
 public:
  Searcher(QStringView term, bool ignoreCase);

  // Calls onMatch(position) for every occurrence, 1-based positions in ascending order.
  template <class OnMatch>
  void forEachMatch(const ChunkView& chunk, OnMatch&& onMatch) const {
    switch (chunk.form()) {
      case ChunkView::Form::SingleByte: {
        if (!bytes_) return;
        const std::string_view text = chunk.bytes();
        for (std::size_t at = bytes_->find(text, 0); at != ByteFinder::npos;
             at = bytes_->find(text, at + 1)) {
          onMatch(static_cast<qsizetype>(at) + 1);
        }
        return;
      }
      case ChunkView::Form::Utf8:
        if (utf8_ && !mustDecode(chunk.bytes())) {
          const std::string_view text = chunk.bytes();
          for (std::size_t at = utf8_->find(text, 0); at != ByteFinder::npos;
               at = utf8_->find(text, at + 1)) {
            onMatch(chunk.utf8UnitsBefore(at) + 1);
          }
          return;
        }
        if (folded_) {
          forEachFoldedMatch(chunk, onMatch);
          return;
        }
        forEachMatchIn(decodedUtf8(chunk.bytes()), onMatch);
        return;
      case ChunkView::Form::Utf16:
        break;
    }
    forEachMatchIn(chunk.units(), onMatch);
  }

  // False when no chunk cut from these raw bytes, read as Windows-1252 or as UTF-8, holds the term; never
  // for a term holding U+FFFD, which decoding broken bytes makes.
  bool mayOccurIn(std::string_view bytes) const;
  // The most bytes one occurrence spans in either reading: three for each UTF-16 unit of the term.
  std::size_t mostBytes() const { return 3 * static_cast<std::size_t>(term_.size()); }

  static QString lowerCased(QStringView text);
  // A UTF-8 chunk's characters, every one of them: a U+FEFF that begins a chunk is text, not a mark.
  static QString decodedUtf8(std::string_view bytes);

 private:
  template <class OnMatch>
  void forEachMatchIn(QStringView units, OnMatch& onMatch) const {
    if (term_.isEmpty()) return;
    const QString lowered = ignoreCase_ ? lowerCased(units) : QString();
    const QStringView text = ignoreCase_ ? QStringView(lowered) : units;
    for (qsizetype at = text.indexOf(term_); at >= 0; at = text.indexOf(term_, at + 1)) onMatch(at + 1);
  }
  template <class OnMatch>
  void forEachFoldedMatch(const ChunkView& chunk, OnMatch& onMatch) const {
    std::vector<std::size_t> starts;
    folded_->findAll(chunk.bytes(), starts);
    for (const std::size_t at : starts) onMatch(chunk.utf8UnitsBefore(at) + 1);
  }
  // Whether the UTF-8 chunk holds a character whose lower case is an ASCII letter of the term.
  bool mustDecode(std::string_view text) const;

  QString term_;  // lowered when ignoring case
  bool ignoreCase_;
  bool asciiTerm_ = false;
  std::optional<ByteFinder> bytes_;  // none when the term cannot occur in single-byte text
  // The term as UTF-8 (ASCII folded when ignoring case); none when UTF-8 chunks are decoded to search.
  std::optional<ByteFinder> utf8_;
  std::vector<ByteFinder> foldedToAscii_;  // characters that lower-case into the term's ASCII letters
  // Ignoring case where folding ASCII letters is not enough: every form of every character.
  std::optional<Utf8FoldedFinder> folded_;
};

}  // namespace ferrowend
