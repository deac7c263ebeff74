/*
 * Turns the results table into workbook sheets in two passes. PlanSheets walks every row to split
 * the rows into sheets and measure each sheet's columns, and FillSheets walks the rows again to
 * write captions and cells. Both passes build cells the same way, dropping empty cells so later
 * ones move left, and take captions only for columns whose first-row cell is not empty, so the
 * measured widths match the written columns.
 */
#include "output/SheetLayout.h"

#include <algorithm>

namespace ferrowend {
namespace {

constexpr double MaximumColumnWidth = 255;  // the widest column a sheet allows

std::vector<QString> PackedCells(const ResultsTable& table, qsizetype row, const Serve& serve) {
  std::vector<QString> cells;
  const int columns = table.columnCount();
  for (int c = 0; c < columns; ++c) {
    serve();
    QString cell = table.cell(row, c);
    if (cell.isEmpty()) continue;
    if (c > 0) cell.remove(u'=');
    cells.push_back(std::move(cell));
  }
  return cells;
}

std::vector<QString> CaptionCells(const ResultsTable& table, const Serve& serve) {
  std::vector<QString> captions;
  const int columns = table.columnCount();
  for (int c = 0; c < columns; ++c) {
    serve();
    if (!table.cell(0, c).isEmpty()) captions.push_back(table.caption(c));
  }
  return captions;
}

void Widen(std::vector<qsizetype>& longest, const std::vector<QString>& cells) {
  if (longest.size() < cells.size()) longest.resize(cells.size(), 0);
  for (std::size_t i = 0; i < cells.size(); ++i) longest[i] = std::max(longest[i], cells[i].size());
}

}  // namespace

double ColumnWidthFor(qsizetype longest) {
  if (longest == 0) return 0;
  // For example, a longest text of 10 characters gives a width of 11, and 254 or more characters
  // give the cap of 255.
  return std::min(MaximumColumnWidth, static_cast<double>(longest) + 1);
}

std::vector<QString> SheetRowCells(const ResultsTable& table, qsizetype row) {
  return PackedCells(table, row, [] {});
}

std::vector<QString> SheetCaptionCells(const ResultsTable& table) {
  return CaptionCells(table, [] {});
}

std::vector<SheetPlan> PlanSheets(const ResultsTable& table, qsizetype rowLimit, const Serve& serve) {
  std::vector<SheetPlan> plan;
  const qsizetype rows = table.rowCount();
  if (rows == 0) return plan;
  // One row of each sheet goes to the captions, so a limit of 1,048,576 gives 1,048,575 table rows
  // per sheet; a limit of 1 or less still gives one row, so the loop always advances.
  const qsizetype rowsPerSheet = std::max<qsizetype>(1, rowLimit - 1);
  const std::vector<QString> captions = CaptionCells(table, serve);
  for (qsizetype first = 0; first < rows; first += rowsPerSheet) {
    SheetPlan sheet{first, std::min(rowsPerSheet, rows - first), {}};
    std::vector<qsizetype> longest;
    Widen(longest, captions);
    for (qsizetype r = first; r < first + sheet.rows; ++r) {
      serve();
      Widen(longest, PackedCells(table, r, serve));
    }
    for (qsizetype length : longest) sheet.widths.push_back(ColumnWidthFor(length));
    plan.push_back(std::move(sheet));
  }
  return plan;
}

void FillSheets(const ResultsTable& table, const std::vector<SheetPlan>& plan, Workbook& workbook,
                const Serve& serve) {
  if (plan.empty()) return;
  const std::vector<QString> captions = CaptionCells(table, serve);
  for (const SheetPlan& sheet : plan) {
    workbook.addSheet(sheet.widths);
    for (std::size_t i = 0; i < captions.size(); ++i) workbook.writeText(0, static_cast<int>(i), captions[i]);
    for (qsizetype r = 0; r < sheet.rows; ++r) {
      serve();
      const std::vector<QString> cells = PackedCells(table, sheet.firstRow + r, serve);
      for (std::size_t i = 0; i < cells.size(); ++i) {
        // Sheet row 0 holds the captions, so table row r goes to sheet row r + 1.
        workbook.writeText(static_cast<int>(r + 1), static_cast<int>(i), cells[i]);
      }
    }
  }
}

}  // namespace ferrowend
