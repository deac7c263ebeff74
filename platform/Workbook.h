#pragma once

#include <QString>

#include <vector>

namespace ferrowend {

// A new workbook written sheet by sheet, row by row, every cell a text.
class Workbook {
 public:
  virtual ~Workbook() = default;
  // Starts the next sheet; widths in characters, column 0 first (0: the default width).
  virtual void addSheet(const std::vector<double>& widths) = 0;
  // Rows and columns count from 0 on the current sheet; rows come in order.
  virtual void writeText(int row, int column, const QString& text) = 0;
  // Finishes the file; throws Failure when it cannot be written.
  virtual void close() = 0;
  virtual QString path() const = 0;
};

}  // namespace ferrowend
