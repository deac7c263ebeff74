#pragma once

#include "search/ChunkView.h"

#include <QString>

namespace ferrowend {

inline constexpr qsizetype SnippetWidth = 30;
inline constexpr qsizetype SnippetLead = 15;
inline constexpr char16_t SnippetDots[] = u"...";

// Where a match's snippet lies in its chunk: up to 15 characters before the match, 30 in all, never
// past the chunk. "..." leads when the match is at position 16 or later, and always trails.
struct SnippetRef {
  qsizetype start = 0;  // 0-based
  qsizetype length = 0;
  bool leadingDots = false;
  bool operator==(const SnippetRef&) const = default;
};

SnippetRef LocateSnippet(qsizetype chunkSize, qsizetype position);
QString RenderSnippet(const ChunkView& chunk, const SnippetRef& snippet);
// The Value of the row for a match at the 1-based position.
QString MakeSnippet(QStringView chunk, qsizetype position);

}  // namespace ferrowend
