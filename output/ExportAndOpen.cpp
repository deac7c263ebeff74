#include "output/DistinctFiles.h"
#include "output/OutputButtons.h"
#include "output/SheetLayout.h"
#include "output/WorkerWorkbook.h"
#include "platform/ErrorTrap.h"
#include "platform/Failure.h"

#include <memory>

namespace ferrowend {

bool SaveResultsAsExcelFileIsExcelInstalled(const OutputServices& services) {
  ErrorTrap trap(FormLocation("SaveResultsAsExcelFileIsExcelInstalled"), services.errors);
  bool installed = false;
  try {
    installed = services.spreadsheet.isInstalled();
  } catch (...) {
    installed = false;  // the probe answers every failure with false
  }
  if (!installed)
    trap.line(102, [&] { services.messages.showMessage(QString::fromUtf16(NoExcelProbeMessage)); });
  return installed;
}

void SaveResultsAsExcelFile(const OutputServices& services) {
  ErrorTrap trap(FormLocation("PushButton13_Click"), services.errors);
  if (trap.test(100, [&] { return services.table.rowCount() == 0; })) return;
  if (trap.test(102, [&] { return !SaveResultsAsExcelFileIsExcelInstalled(services); })) {
    trap.line(104, [&] { services.messages.showMessage(QString::fromUtf16(NoExcelMessage)); });
    return;
  }
  trap.line(106, [&] { services.setPointer(Pointer::Busy); });
  std::unique_ptr<Workbook> workbook;
  // Written on a worker: the window thread reads the table and stays served while the file is zipped.
  trap.line(108, [&] {
    workbook = std::make_unique<WorkerWorkbook>(services.spreadsheet.newWorkbook(), services.serve);
  });
  // A workbook that could not be made was reported once; the steps that fill and show it are skipped.
  if (workbook) {
    const qsizetype limit = services.sheetRowLimit > 0 ? services.sheetRowLimit : SheetRowLimit;
    std::vector<SheetPlan> plan;
    trap.line(110, [&] { plan = PlanSheets(services.table, limit, services.serve); });
    trap.line(112, [&] { FillSheets(services.table, plan, *workbook, services.serve); });
    bool saved = false;
    trap.line(114, [&] {
      workbook->close();
      saved = true;
    });
    if (saved) trap.line(116, [&] { services.spreadsheet.open(workbook->path()); });
  }
  trap.line(118, [&] { services.setPointer(Pointer::Default); });
}

void OpenSelectedFile(const OutputServices& services) {
  ErrorTrap trap(FormLocation("PushButton3_Click"), services.errors);
  if (trap.test(100, [&] { return services.table.rowCount() == 0; })) return;
  trap.line(102, [&] {
    const std::optional<qsizetype> selected = services.selectedRow();
    if (!selected) throw Failure(QStringLiteral("Object variable or With block variable not set"), 91);
    services.editor.open(services.table.cell(*selected, 0));
  });
}

void OpenAllFiles(const OutputServices& services) {
  ErrorTrap trap(FormLocation("PushButton11_Click"), services.errors);
  if (trap.test(100, [&] { return services.table.rowCount() == 0; })) {
    trap.line(102, [&] { services.messages.showMessage(QString::fromUtf16(NothingToOpenMessage)); });
    return;
  }
  trap.line(104, [&] { services.setPointer(Pointer::Busy); });
  QStringList files;
  trap.line(106, [&] { files = DistinctFiles(services.table); });
  for (const QString& file : files) {
    trap.line(108, [&] { services.serve(); });
    // A search started during the yield may have emptied the table.
    if (trap.test(110, [&] { return services.table.rowCount() > 0; })) {
      trap.line(112, [&] { services.editor.open(file); });
    }
  }
  trap.line(114, [&] { services.setPointer(Pointer::Default); });
}

}  // namespace ferrowend
