#pragma once

#include "output/ResultsTable.h"
#include "platform/Failure.h"
#include "results/ResultsTableModel.h"

namespace ferrowend {

// The results model as the outputs read it. A row that is gone (a search started while an output served
// the window) fails the way the designed list fails on a missing item.
class ResultsModelTable : public ResultsTable {
 public:
  explicit ResultsModelTable(const ResultsTableModel& model) : model_(model) {}

  int columnCount() const override { return model_.columnCount(); }
  QString caption(int column) const override {
    return model_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  qsizetype rowCount() const override { return model_.size(); }
  QString cell(qsizetype row, int column) const override {
    check(row);
    return column == 0 ? model_.file(row) : model_.value(row);
  }
  bool ticked(qsizetype row) const override {
    check(row);
    return model_.ticked(row);
  }

 private:
  void check(qsizetype row) const {
    if (row < 0 || row >= model_.size()) throw Failure(QStringLiteral("Index out of bounds"), 35600);
  }

  const ResultsTableModel& model_;
};

}  // namespace ferrowend
