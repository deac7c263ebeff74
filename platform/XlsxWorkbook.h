#pragma once

#include "platform/Workbook.h"

#include <QByteArray>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

namespace ferrowend {

// A workbook written with libxlsxwriter in its constant-memory mode: each row goes to a temporary file
// as it is written, so a million rows take no more memory than one. Widths come before the rows.
class XlsxWorkbook : public Workbook {
 public:
  // Temporary files go to `temporaryFolder`. Throws Failure when the workbook cannot be started.
  XlsxWorkbook(const QString& path, const QString& temporaryFolder);
  ~XlsxWorkbook() override;
  XlsxWorkbook(const XlsxWorkbook&) = delete;
  XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

  void addSheet(const std::vector<double>& widths) override;
  void writeText(int row, int column, const QString& text) override;
  void close() override;
  QString path() const override { return path_; }

 private:
  QString path_;
  QByteArray temporaryFolder_;
  QByteArray utf8_;  // the cell being written
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* multiLineFormat_ = nullptr;  // owned by the workbook
};

}  // namespace ferrowend
