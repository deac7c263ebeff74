#pragma once

#include "search/ByteFinder.h"
#include "search/ChunkView.h"

#include <QString>

#include <optional>

namespace ferrowend {

// One term compiled for one comparison. Ignoring case lower-cases the term and the text one character to
// one character (QChar::toLower), so a position in the lowered text is the same position in the text.
// Every occurrence is found, overlapping ones included: the next search starts one character after the
// previous match.
class Searcher {
 public:
  Searcher(QStringView term, bool ignoreCase);

  // Calls onMatch(position) for every occurrence, 1-based positions in ascending order.
  template <class OnMatch>
  void forEachMatch(const ChunkView& chunk, OnMatch&& onMatch) const {
    if (chunk.isSingleByte()) {
      if (!bytes_) return;
      const std::string_view text = chunk.bytes();
      for (std::size_t at = bytes_->find(text, 0); at != ByteFinder::npos; at = bytes_->find(text, at + 1)) {
        onMatch(static_cast<qsizetype>(at) + 1);
      }
      return;
    }
    if (term_.isEmpty()) return;
    const QString lowered = ignoreCase_ ? lowerCased(chunk.units()) : QString();
    const QStringView text = ignoreCase_ ? QStringView(lowered) : chunk.units();
    for (qsizetype at = text.indexOf(term_); at >= 0; at = text.indexOf(term_, at + 1)) onMatch(at + 1);
  }

  static QString lowerCased(QStringView text);

 private:
  QString term_;  // lowered when ignoring case
  bool ignoreCase_;
  std::optional<ByteFinder> bytes_;  // none when the term cannot occur in single-byte text
};

}  // namespace ferrowend
