#pragma once

#include "platform/Spreadsheet.h"

#include <QStringList>

namespace ferrowend {

// LibreOffice Calc, or the desktop's default application for .xlsx files. Workbooks are written to a
// folder of this user's own, where files older than a day are removed at the next export, and are
// read-only once opened.
class DesktopSpreadsheet : public Spreadsheet {
 public:
  bool isInstalled() override;
  std::unique_ptr<Workbook> newWorkbook() override;
  void open(const QString& path) override;

  // XDG_RUNTIME_DIR's ferrowend folder, else one in the user's cache folder.
  static QString WorkbookFolder();
  // The command that shows a workbook as a new untitled document: soffice, else xdg-open.
  static QStringList OpenCommand(const QString& path);
};

inline constexpr char16_t XlsxMimeType[] =
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

}  // namespace ferrowend
