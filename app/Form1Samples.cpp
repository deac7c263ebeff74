#include "app/Form1.h"

#include "app/YieldingWork.h"
#include "platform/ErrorTrap.h"
#include "platform/Pacing.h"

#include <QCoreApplication>

namespace ferrowend {

using namespace Qt::Literals::StringLiterals;

namespace {

enum class PushButton10_ClickLine : int { LoadSamples = 100, SearchForTable = 102 };

}  // namespace

SampleServices Form1::sampleServices() {
  return {services_.settings, services_.fileSystem, services_.prompts, services_.launcher,
          services_.programFolder,
          // Scrambling yields once per character; serving the window every 30 ms keeps it responsive.
          ServeAtMostEvery(std::chrono::milliseconds(30), [] { QCoreApplication::processEvents(); })};
}

// "Load Sample/Example Files": works also while the window is busy.
void Form1::PushButton10_Click() {
  const YieldingWork work(yieldingWork_);
  ErrorTrap trap(FormLocation("PushButton10_Click"), services_.errors);
  trap.line(PushButton10_ClickLine::LoadSamples, [&] { LoadSampleFiles(sampleServices(), fileList_); });
  trap.line(PushButton10_ClickLine::SearchForTable, [&] {
    // The term box announces no change when it already holds the term; single-term mode is chosen anyway.
    if (ui_.Text1->text() == u"table"_s) {
      Text1_Change();
    } else {
      ui_.Text1->setText(u"table"_s);
    }
  });
}

}  // namespace ferrowend
