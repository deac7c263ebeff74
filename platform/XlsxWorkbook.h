#pragma once

#include "platform/Workbook.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <vector>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

namespace ferrowend {

class Failure;

// A workbook written with libxlsxwriter in its constant-memory mode: each row goes to a temporary file
// as it is written, so a million rows take no more memory than one. Widths come before the rows.
class XlsxWorkbook : public Workbook {
 public:
  // Temporary files go to a folder of this workbook's own in `temporaryFolder`. Throws Failure when the
  // workbook cannot be started. A workbook that fails to close, or is never closed, leaves no file open;
  // one that fails leaves no file at `path`.
  XlsxWorkbook(const QString& path, const QString& temporaryFolder);
  ~XlsxWorkbook() override;
  XlsxWorkbook(const XlsxWorkbook&) = delete;
  XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

  void addSheet(const std::vector<double>& widths) override;
  void writeText(int row, int column, const QString& text) override;
  void close() override;
  QString path() const override { return path_; }

 private:
  // Releases what the library left of a workbook it did not write, and throws `failure`.
  [[noreturn]] void fail(const Failure& failure);
  // Why the rows of a sheet found cut short were not written (EIO when the system no longer tells).
  int writeFailureCause(const std::vector<long long>& rowBytes) const;

  QString path_;
  QTemporaryDir temporaryFolder_;
  QByteArray temporaryFolderName_;
  QByteArray utf8_;  // the cell being written
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  std::vector<lxw_worksheet*> sheets_;     // owned by the workbook
  lxw_format* multiLineFormat_ = nullptr;  // owned by the workbook
};

}  // namespace ferrowend
