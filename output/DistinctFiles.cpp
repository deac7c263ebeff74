/*
 * Lists each path in the results table's first column once. A set skips repeats, and the list
 * keeps the order of first appearance.
 */
#include "output/DistinctFiles.h"

#include <QSet>

namespace ferrowend {

QStringList DistinctFiles(const ResultsTable& table) {
  QStringList files;
  QSet<QString> seen;
  const qsizetype rows = table.rowCount();
  for (qsizetype r = 0; r < rows; ++r) {
    QString file = table.cell(r, 0);
    if (seen.contains(file)) continue;
    seen.insert(file);
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace ferrowend
