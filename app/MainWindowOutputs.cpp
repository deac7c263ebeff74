#include "app/MainWindow.h"
#include "app/ResultsModelTable.h"
#include "output/OutputButtons.h"
#include "platform/Pacing.h"

#include <QCoreApplication>

#include <memory>

namespace ferrowend {

void MainWindow::wireOutputButtons() {
  wireButtons({{ui_.openSelectedFile, &MainWindow::openSelectedFileClicked},
               {ui_.saveAsText, &MainWindow::saveAsTextClicked},
               {ui_.copyResults, &MainWindow::copyResultsClicked},
               {ui_.openAllFiles, &MainWindow::openAllFilesClicked},
               {ui_.exportToSpreadsheet, &MainWindow::exportToSpreadsheetClicked}});
}

template <class Handler>
void MainWindow::runOutput(Handler handler) {
  // Closing the window while an output serves it ends the program, as during a search.
  ++yieldingWork_;
  const std::unique_ptr<int, void (*)(int*)> done(&yieldingWork_, [](int* depth) { --*depth; });
  // Pressed while a run yields: the output reads every row the run has committed.
  resultRows_.flush();
  const ResultsModelTable table(results_);
  const OutputServices services{
      table, services_.messages, services_.errors, services_.dialog, services_.clipboard,
      services_.spreadsheet, services_.editor,
      // Output loops yield once per cell; the window is served at least every 30 ms.
      ServeAtMostEvery(
          std::chrono::milliseconds(10), [] { QCoreApplication::processEvents(); }, PaceClock::Coarse),
      [this](Pointer pointer) { setPointer(pointer); },
      [this]() -> std::optional<qsizetype> {
        const QModelIndexList selected = ui_.resultsTable->selectionModel()->selectedRows();
        if (selected.isEmpty()) return std::nullopt;
        return selected.first().row();
      },
      services_.sheetRowLimit};
  handler(services);
}

void MainWindow::openSelectedFileClicked() {
  runOutput(OpenSelectedFile);
}

void MainWindow::saveAsTextClicked() {
  runOutput(SaveResultsAsTextFile);
}

void MainWindow::copyResultsClicked() {
  runOutput(CopyResultsToClipboard);
}

void MainWindow::openAllFilesClicked() {
  runOutput(OpenAllFiles);
}

void MainWindow::exportToSpreadsheetClicked() {
  runOutput(SaveResultsAsExcelFile);
}

}  // namespace ferrowend
