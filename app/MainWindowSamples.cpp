#include "app/MainWindow.h"

#include "app/YieldingWork.h"
#include "platform/DesignedNames.h"
#include "platform/ErrorTrap.h"
#include "platform/Pacing.h"

#include <QCoreApplication>

namespace ferrowend {

using namespace Qt::Literals::StringLiterals;

namespace {

enum class LoadSamplesLine : int { LoadSamples = 100, SearchForTable = 102 };

}  // namespace

SampleServices MainWindow::sampleServices() {
  return {services_.settings, services_.fileSystem, services_.prompts, services_.launcher,
          services_.programFolder,
          // Scrambling yields once per character; serving the window every 30 ms keeps it responsive.
          ServeAtMostEvery(std::chrono::milliseconds(30), [] { QCoreApplication::processEvents(); })};
}

// "Load Sample/Example Files": works also while the window is busy.
void MainWindow::loadSamplesClicked() {
  const YieldingWork work(yieldingWork_);
  ErrorTrap trap(WindowLocation(designed::LoadSamples), services_.errors);
  trap.line(LoadSamplesLine::LoadSamples, [&] { LoadSampleFiles(sampleServices(), fileList_); });
  trap.line(LoadSamplesLine::SearchForTable, [&] {
    // The term box announces no change when it already holds the term; single-term mode is chosen anyway.
    if (ui_.termBox->text() == u"table"_s) {
      termChanged();
    } else {
      ui_.termBox->setText(u"table"_s);
    }
  });
}

}  // namespace ferrowend
