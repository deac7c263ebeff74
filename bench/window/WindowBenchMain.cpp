#include "app/MainWindow.h"
#include "fakes/FakeMainWindowServices.h"
#include "model/ProcessMemory.h"
#include "platform/HeapReuse.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>

// Drives the main window's search run over a real file list, as a user does: the term typed, "Start
// Searching" pressed, optionally "Stop Searching" pressed after a while. Run with QT_QPA_PLATFORM=offscreen.
// Usage: ferrowend-window-bench LISTFILE TERM [-i] [--stop-after-ms N]
namespace {
using namespace ferrowend;
using namespace ferrowend::testing;
using namespace Qt::Literals::StringLiterals;

QStringList ReadList(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList paths;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (!line.isEmpty()) paths << QString::fromLocal8Bit(line);
  }
  return paths;
}

void Print(const char* label, double value, const char* unit) {
  std::printf("%-30s %12.1f %s\n", label, value, unit);
}

}  // namespace

int main(int argc, char** argv) {
  ferrowend::KeepFreedHeapForReuse();
  QApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 3) {
    std::fprintf(stderr, "Usage: ferrowend-window-bench LISTFILE TERM [-i] [--stop-after-ms N]\n");
    return 2;
  }
  const QStringList paths = ReadList(arguments[1]);
  const QString term = arguments[2];
  const bool ignoreCase = arguments.contains(u"-i"_s);
  const qsizetype stopOption = arguments.indexOf(u"--stop-after-ms"_s);
  const int stopAfterMs =
      stopOption > 0 && stopOption + 1 < arguments.size() ? arguments[stopOption + 1].toInt() : -1;

  FakeMainWindowServices fakes;
  MainWindow form(fakes.services());
  form.show();
  for (const QString& path : paths) form.fileList().append(path);
  form.controls().termBox->setText(term);
  (ignoreCase ? form.controls().ignoreCase : form.controls().matchCase)->setChecked(true);
  QCoreApplication::processEvents();

  // The longest stretch in which the window served nothing: a 1 ms timer notes the gaps between its calls.
  QElapsedTimer served;
  qint64 longestGap = 0;
  bool running = false;
  QTimer pulse;
  pulse.setInterval(1);
  QObject::connect(&pulse, &QTimer::timeout, [&] {
    if (running) longestGap = std::max(longestGap, served.nsecsElapsed());
    served.restart();
  });
  pulse.start();

  QElapsedTimer sinceStop;
  if (stopAfterMs >= 0) {
    QTimer::singleShot(stopAfterMs, [&] {
      sinceStop.start();
      form.controls().startStop->click();
    });
  }

  const bench::ProcessMemory before = bench::ReadProcessMemory();
  QElapsedTimer timer;
  timer.start();
  served.start();
  running = true;
  form.startStopClicked();
  running = false;
  const qint64 wallNs = timer.nsecsElapsed();
  const qint64 stopNs = sinceStop.isValid() ? sinceStop.nsecsElapsed() : -1;
  // A press waits for the run's next yield before the window sees it: the user's wait runs from the
  // moment the press was due.
  const qint64 stopDueNs = sinceStop.isValid() ? wallNs - qint64(stopAfterMs) * 1000000 : -1;
  const bench::ProcessMemory after = bench::ReadProcessMemory();
  const qsizetype rows = form.results().size();

  std::printf("%lld files, term \"%s\"%s, %lld rows, errors reported: %lld\n", qlonglong(paths.size()),
              qPrintable(term), ignoreCase ? " -i" : "", qlonglong(rows),
              qlonglong(fakes.errors.reports.size()));
  Print("wall", double(wallNs) / 1e6, "ms");
  Print("longest gap between events", double(longestGap) / 1e6, "ms");
  if (stopNs >= 0) Print("stop press served to run's end", double(stopNs) / 1e6, "ms");
  if (stopDueNs >= 0) Print("stop press due to run's end", double(stopDueNs) / 1e6, "ms");
  Print("resident added", double(after.resident - before.resident) / (1 << 20), "MiB");
  Print("peak resident added", double(after.peakResident - before.resident) / (1 << 20), "MiB");
  if (rows > 0) Print("resident added per row", double(after.resident - before.resident) / double(rows), "B");
  return 0;
}
