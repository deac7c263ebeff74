#pragma once

#include <QString>

#include <functional>

namespace ferrowend {

// The results table as the outputs read it. Rows and columns count from 0. Reading a row that no longer
// exists (the table changed while the window was served) throws Failure.
class ResultsTable {
 public:
  virtual ~ResultsTable() = default;
  virtual int columnCount() const = 0;
  virtual QString caption(int column) const = 0;
  virtual qsizetype rowCount() const = 0;
  virtual QString cell(qsizetype row, int column) const = 0;
  virtual bool ticked(qsizetype row) const = 0;
};

// Lets the window handle pending events during long output work.
using Serve = std::function<void()>;

}  // namespace ferrowend
