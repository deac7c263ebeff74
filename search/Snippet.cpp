#include "search/Snippet.h"

#include <algorithm>

namespace ferrowend {

SnippetRef LocateSnippet(qsizetype chunkSize, qsizetype position, qsizetype matchLength) {
  const qsizetype s = position - SnippetLead;
  SnippetRef snippet;
  snippet.leadingDots = s >= 1;
  snippet.start = snippet.leadingDots ? s - 1 : 0;
  snippet.length = std::clamp<qsizetype>(chunkSize - snippet.start, 0, SnippetWidth);
  snippet.matchStart = std::clamp<qsizetype>(position - 1 - snippet.start, 0, snippet.length);
  snippet.matchLength = std::clamp<qsizetype>(matchLength, 0, snippet.length - snippet.matchStart);
  return snippet;
}

QString RenderSnippet(const ChunkView& chunk, const SnippetRef& snippet) {
  const QStringView dots(SnippetDots);
  const QString text = chunk.mid(snippet.start, snippet.length);
  if (snippet.leadingDots) return dots + text + dots;
  return text + dots;
}

QString MakeSnippet(QStringView chunk, qsizetype position) {
  const ChunkView view = ChunkView::fromUtf16(chunk);
  return RenderSnippet(view, LocateSnippet(view.size(), position, 0));
}

}  // namespace ferrowend
