/*
 * Collects each position the term's Searcher reports over the chunk, read as UTF-16, in the order
 * reported.
 */
#include "search/FindOccurrences.h"

#include "search/Searcher.h"

namespace ferrowend {

QList<qsizetype> FindOccurrences(QStringView chunk, QStringView term, bool ignoreCase) {
  QList<qsizetype> positions;
  Searcher(term, ignoreCase).forEachMatch(ChunkView::fromUtf16(chunk), [&](qsizetype p) {
    positions.append(p);
  });
  return positions;
}

}  // namespace ferrowend
