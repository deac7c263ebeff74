#pragma once

#include "output/ResultsTable.h"

#include <QString>
#include <QStringView>

#include <functional>

namespace ferrowend {

// The table in the results text file's layout (output/ResultsTextLayout.h), handed to `write` piece by
// piece; the window is served once per caption cell, once per row and once per cell.
void ForEachResultsTextPiece(const ResultsTable& table, const Serve& serve,
                             const std::function<void(QStringView)>& write);

// Writes every row of the table to the file, replacing it whole: Windows-1252 when every character has a
// code there, else UTF-8 with a byte-order mark. An empty table writes nothing. Throws Failure; a file
// that could not be written keeps its old content.
void SaveListViewAsText(const ResultsTable& table, const QString& path, const Serve& serve);

}  // namespace ferrowend
