#pragma once

#include "output/ResultsTable.h"
#include "platform/Workbook.h"

#include <vector>

namespace ferrowend {

// Rows a sheet holds, the caption row included.
inline constexpr qsizetype SheetRowLimit = 1'048'576;

// One sheet of the export: a caption row, then table rows [firstRow, firstRow + rows).
struct SheetPlan {
  qsizetype firstRow = 0;
  qsizetype rows = 0;
  std::vector<double> widths;  // from the longest text of each sheet column
};

// The cells of one table row (or the captions) as the sheet holds them: non-empty cells packed from the
// first column, "=" removed from every column but the first.
std::vector<QString> SheetRowCells(const ResultsTable& table, qsizetype row);
std::vector<QString> SheetCaptionCells(const ResultsTable& table);

// Splits the table over sheets of at most `rowLimit` rows, each starting with the caption row, and
// measures each sheet's columns. Serves the window once per caption cell, once per row and once per cell.
std::vector<SheetPlan> PlanSheets(const ResultsTable& table, qsizetype rowLimit, const Serve& serve);

// Writes the planned sheets; rows whose cells are all empty stay empty.
void FillSheets(const ResultsTable& table, const std::vector<SheetPlan>& plan, Workbook& workbook,
                const Serve& serve);

// A column's width in characters for its longest text.
double ColumnWidthFor(qsizetype longest);

}  // namespace ferrowend
