#include "app/Form1.h"
#include "app/ResultsModelTable.h"
#include "output/OutputButtons.h"
#include "platform/Pacing.h"

#include <QCoreApplication>

#include <memory>

namespace ferrowend {

void Form1::wireOutputButtons() {
  wireButtons({{3, &Form1::PushButton3_Click},
               {4, &Form1::PushButton4_Click},
               {8, &Form1::PushButton8_Click},
               {11, &Form1::PushButton11_Click},
               {13, &Form1::PushButton13_Click}});
}

template <class Handler>
void Form1::runOutput(Handler handler) {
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
        const QModelIndexList selected = ui_.ListView2->selectionModel()->selectedRows();
        if (selected.isEmpty()) return std::nullopt;
        return selected.first().row();
      },
      services_.sheetRowLimit};
  handler(services);
}

void Form1::PushButton3_Click() {
  runOutput(OpenSelectedFile);
}

void Form1::PushButton4_Click() {
  runOutput(SaveResultsAsTextFile);
}

void Form1::PushButton8_Click() {
  runOutput(CopyResultsToClipboard);
}

void Form1::PushButton11_Click() {
  runOutput(OpenAllFiles);
}

void Form1::PushButton13_Click() {
  runOutput(SaveResultsAsExcelFile);
}

}  // namespace ferrowend
