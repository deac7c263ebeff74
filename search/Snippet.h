#pragma once

#include "search/ChunkView.h"

#include <QString>

namespace ferrowend {

inline constexpr qsizetype SnippetWidth = 30;
inline constexpr qsizetype SnippetLead = 15;
inline constexpr char16_t SnippetDots[] = u"...";
inline constexpr qsizetype SnippetDotsSize = 3;

// Where a match's snippet lies in its chunk: up to 15 characters before the match, 30 in all, never
// past the chunk. "..." leads when the match is at position 16 or later, and always trails.
// The match's place is for display only: it counts from the snippet's first character (after any
// leading "...") and is cut where the snippet ends, so both fit in a few bits.
struct SnippetRef {
  qsizetype start = 0;  // 0-based
  qsizetype length = 0;
  bool leadingDots = false;
  qsizetype matchStart = 0;
  qsizetype matchLength = 0;
  bool operator==(const SnippetRef&) const = default;
};

// position is 1-based; matchLength is the term's length in the chunk's characters.
SnippetRef LocateSnippet(qsizetype chunkSize, qsizetype position, qsizetype matchLength);

// The one renderer of a row's Value: the snippet's characters with its "..." markers, written at `out`
// (which must hold the size or capacity below); each returns the end of what it wrote.
inline qsizetype SnippetValueSize(const SnippetRef& snippet) {
  return snippet.length + (snippet.leadingDots ? 2 : 1) * SnippetDotsSize;
}
inline qsizetype SnippetUtf8Capacity(const SnippetRef& snippet) {
  return 3 * snippet.length + 2 * SnippetDotsSize;
}
char16_t* RenderSnippet(char16_t* out, const ChunkView& chunk, const SnippetRef& snippet);
char* RenderSnippetUtf8(char* out, const ChunkView& chunk, const SnippetRef& snippet);
QString RenderSnippet(const ChunkView& chunk, const SnippetRef& snippet);

// For a store that keeps the characters alone and adds the markers when the Value is read.
char16_t* RenderSnippetCharacters(char16_t* out, const ChunkView& chunk, const SnippetRef& snippet);
QString SnippetValue(QStringView characters, bool leadingDots);

// The Value of the row for a match at the 1-based position.
QString MakeSnippet(QStringView chunk, qsizetype position);

}  // namespace ferrowend
