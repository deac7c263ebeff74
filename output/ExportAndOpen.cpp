/*
 * Runs the spreadsheet export and the file-opening buttons through an ErrorTrap, using the enum
 * values as step numbers. Export first needs rows and an installed spreadsheet application. Then,
 * while the busy pointer shows, it makes a workbook written on a worker, plans sheets split at a
 * row limit, fills them, closes the workbook and opens the file. Opening one file takes the path
 * of the selected row. Opening all files takes each distinct path once, groups the paths into
 * launches and serves the window before each launch.
 */
#include "output/DistinctFiles.h"
#include "output/OutputButtons.h"
#include "output/SheetLayout.h"
#include "output/WorkerWorkbook.h"
#include "platform/DesignedNames.h"
#include "platform/ErrorTrap.h"
#include "platform/Failure.h"

#include <memory>

namespace ferrowend {
namespace {

enum class SaveResultsAsExcelFileIsExcelInstalledLine : int { ShowNoExcel = 102 };

enum class ExportToSpreadsheetLine : int {
  IsTableEmpty = 100,
  IsExcelMissing = 102,
  ShowNoExcel = 104,
  ShowBusy = 106,
  MakeWorkbook = 108,
  PlanSheets = 110,
  FillSheets = 112,
  CloseWorkbook = 114,
  OpenWorkbook = 116,
  ShowDefault = 118,
};

enum class OpenSelectedFileLine : int { IsTableEmpty = 100, OpenSelectedFile = 102 };

enum class OpenAllFilesLine : int {
  IsTableEmpty = 100,
  ShowNothingToOpen = 102,
  ShowBusy = 104,
  ListFiles = 106,
  Serve = 108,
  HasResults = 110,
  OpenFile = 112,
  ShowDefault = 114,
};

}  // namespace

bool SaveResultsAsExcelFileIsExcelInstalled(const OutputServices& services) {
  ErrorTrap trap(WindowLocation(designed::SpreadsheetCheck), services.errors);
  bool installed = false;
  try {
    installed = services.spreadsheet.isInstalled();
  } catch (...) {
    installed = false;  // the probe answers every failure with false
  }
  if (!installed)
    trap.line(SaveResultsAsExcelFileIsExcelInstalledLine::ShowNoExcel,
              [&] { services.messages.showMessage(QString::fromUtf16(NoExcelProbeMessage)); });
  return installed;
}

void SaveResultsAsExcelFile(const OutputServices& services) {
  ErrorTrap trap(WindowLocation(designed::ExportToSpreadsheet), services.errors);
  // An empty table stops here, before the installation probe, so no message appears.
  if (trap.test(ExportToSpreadsheetLine::IsTableEmpty, [&] { return services.table.rowCount() == 0; }))
    return;
  if (trap.test(ExportToSpreadsheetLine::IsExcelMissing,
                [&] { return !SaveResultsAsExcelFileIsExcelInstalled(services); })) {
    trap.line(ExportToSpreadsheetLine::ShowNoExcel,
              [&] { services.messages.showMessage(QString::fromUtf16(NoExcelMessage)); });
    return;
  }
  trap.line(ExportToSpreadsheetLine::ShowBusy, [&] { services.setPointer(Pointer::Busy); });
  std::unique_ptr<Workbook> workbook;
  // Written on a worker: the window thread reads the table and stays served while the file is zipped.
  trap.line(ExportToSpreadsheetLine::MakeWorkbook, [&] {
    workbook = std::make_unique<WorkerWorkbook>(services.spreadsheet.newWorkbook(), services.serve);
  });
  // A workbook that could not be made was reported once; the steps that fill and show it are skipped.
  if (workbook) {
    // A positive sheetRowLimit from the services replaces SheetRowLimit; 0 or less falls back to
    // SheetRowLimit.
    const qsizetype limit = services.sheetRowLimit > 0 ? services.sheetRowLimit : SheetRowLimit;
    std::vector<SheetPlan> plan;
    trap.line(ExportToSpreadsheetLine::PlanSheets,
              [&] { plan = PlanSheets(services.table, limit, services.serve); });
    trap.line(ExportToSpreadsheetLine::FillSheets,
              [&] { FillSheets(services.table, plan, *workbook, services.serve); });
    bool saved = false;
    // saved is set only once close has returned without throwing. A workbook that failed to close
    // is therefore never opened.
    trap.line(ExportToSpreadsheetLine::CloseWorkbook, [&] {
      workbook->close();
      saved = true;
    });
    if (saved)
      trap.line(ExportToSpreadsheetLine::OpenWorkbook, [&] { services.spreadsheet.open(workbook->path()); });
  }
  // This step is also reached when no workbook was made, so the pointer returns to default in that
  // case too.
  trap.line(ExportToSpreadsheetLine::ShowDefault, [&] { services.setPointer(Pointer::Default); });
}

void OpenSelectedFile(const OutputServices& services) {
  ErrorTrap trap(WindowLocation(designed::OpenSelectedFile), services.errors);
  if (trap.test(OpenSelectedFileLine::IsTableEmpty, [&] { return services.table.rowCount() == 0; })) return;
  trap.line(OpenSelectedFileLine::OpenSelectedFile, [&] {
    const std::optional<qsizetype> selected = services.selectedRow();
    // With no selected row, this step fails with error 91 and no file is opened.
    if (!selected) throw Failure(QStringLiteral("Object variable or With block variable not set"), 91);
    // Column 0 of the selected row holds the file's path.
    services.editor.open(services.table.cell(*selected, 0));
  });
}

void OpenAllFiles(const OutputServices& services) {
  ErrorTrap trap(WindowLocation(designed::OpenAllFiles), services.errors);
  // Only an empty table shows this message; the busy pointer is never set in that case.
  if (trap.test(OpenAllFilesLine::IsTableEmpty, [&] { return services.table.rowCount() == 0; })) {
    trap.line(OpenAllFilesLine::ShowNothingToOpen,
              [&] { services.messages.showMessage(QString::fromUtf16(NothingToOpenMessage)); });
    return;
  }
  trap.line(OpenAllFilesLine::ShowBusy, [&] { services.setPointer(Pointer::Busy); });
  // One launch per file, or one for all the files an application takes as a list.
  QList<QStringList> launches;
  trap.line(OpenAllFilesLine::ListFiles,
            [&] { launches = services.editor.launches(DistinctFiles(services.table)); });
  for (const QStringList& launch : launches) {
    // The window is served before each launch rather than after it, so the row check below sees
    // whatever the yield changed.
    trap.line(OpenAllFilesLine::Serve, [&] { services.serve(); });
    // A search started during the yield may have emptied the table.
    if (trap.test(OpenAllFilesLine::HasResults, [&] { return services.table.rowCount() > 0; })) {
      trap.line(OpenAllFilesLine::OpenFile, [&] { services.editor.openTogether(launch); });
    }
  }
  // This step is reached even when every launch was skipped because the table emptied, so the busy
  // pointer is cleared either way.
  trap.line(OpenAllFilesLine::ShowDefault, [&] { services.setPointer(Pointer::Default); });
}

}  // namespace ferrowend
