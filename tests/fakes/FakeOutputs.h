/*
 * Stands in for a results table whose captions and rows a test fills directly. A row outside the
 * list throws a Failure, while a column beyond a row's cells reads as an empty string through
 * QStringList::value.
 */
#pragma once

#include "fakes/FakeDesktop.h"
#include "output/ResultsTable.h"
#include "platform/Failure.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace ferrowend::testing {

// A results table of plain rows: {cells..., ticked}; reading a missing row fails as the real one does.
class FakeTable : public ResultsTable {
 public:
  struct Row {
    QStringList cells;
    bool ticked = false;
  };
  QStringList captions{QStringLiteral("File"), QStringLiteral("Value")};
  std::vector<Row> rows;

  int columnCount() const override { return static_cast<int>(captions.size()); }
  QString caption(int column) const override { return captions.at(column); }
  qsizetype rowCount() const override { return static_cast<qsizetype>(rows.size()); }
  QString cell(qsizetype row, int column) const override { return at(row).cells.value(column); }
  bool ticked(qsizetype row) const override { return at(row).ticked; }

 private:
  const Row& at(qsizetype row) const {
    // Both negative rows and rows at or past the count fail.
    if (row < 0 || row >= rowCount()) throw Failure(QStringLiteral("Index out of bounds"));
    return rows[static_cast<std::size_t>(row)];
  }
};

}  // namespace ferrowend::testing
