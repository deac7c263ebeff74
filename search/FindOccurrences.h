#pragma once

#include <QList>
#include <QString>

namespace ferrowend {

// The ascending 1-based positions of every occurrence of the term in the chunk, overlapping included.
QList<qsizetype> FindOccurrences(QStringView chunk, QStringView term, bool ignoreCase);

}  // namespace ferrowend
