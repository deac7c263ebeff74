#include "../model/HtmlText.h"
#include "../model/ProcessMemory.h"
#include "app/ResultsModelTable.h"
#include "output/ClipboardText.h"
#include "output/ResultsTextFile.h"
#include "output/SheetLayout.h"
#include "output/WorkerWorkbook.h"
#include "platform/Pacing.h"
#include "platform/QtClipboard.h"
#include "platform/XlsxWorkbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <sys/resource.h>

// Builds the three outputs of a million ticked result rows: the clipboard text (put on the clipboard),
// the results text file and the workbook. Reports the time of each, the memory its peak added, and the
// longest the window went unserved. Run with QT_QPA_PLATFORM=offscreen; name outputs ("workbook") to run
// only those.
namespace {
using namespace ferrowend;
using namespace Qt::Literals::StringLiterals;

constexpr int Rows = 1'000'000;
constexpr int RowsPerFile = 1'000;
constexpr std::size_t ChunkBytes = 65'536;

// Lets the peak resident size start again from the current one (Linux 4.0 and later).
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Processor time of every thread of the process so far: on a busy machine it says what the work costs
// when the elapsed time says mostly how long it waited for a processor.
qint64 ProcessorMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

struct Step {
  const char* name;
  std::function<void(const Serve&)> run;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string html = bench::MakeHtmlText(ChunkBytes);
  const ChunkView chunk = ChunkView::fromSingleByte(html);
  ResultsTableModel model;
  {
    ResultsBatch batch;
    for (int row = 0; row < Rows; ++row) {
      const qsizetype position = 16 + qsizetype(row) * 7919 % qsizetype(ChunkBytes - 64);
      const QString path =
          u"/home/user/Documents/site-%1/pages/page-%2.html"_s.arg(row / 100'000).arg(row / RowsPerFile);
      batch.add(path, chunk, LocateSnippet(chunk.size(), position, 4));
      if ((row + 1) % RowsPerFile == 0) model.append(std::move(batch));
    }
    for (int row = 0; row < Rows; ++row) model.setData(model.index(row, 0), Qt::Checked, Qt::CheckStateRole);
  }
  const ResultsModelTable table(model);
  QTemporaryDir folder;
  QtClipboard clipboard;

  const std::vector<Step> steps{
      {"clipboard text", [&](const Serve& serve) { CopyListViewToClipboard(table, clipboard, serve); }},
      {"results text file",
       [&](const Serve& serve) { SaveListViewAsText(table, folder.filePath(u"results.txt"_s), serve); }},
      {"workbook", [&](const Serve& serve) {
         WorkerWorkbook workbook(
             std::make_unique<XlsxWorkbook>(folder.filePath(u"results.xlsx"_s), folder.path()), serve);
         FillSheets(table, PlanSheets(table, SheetRowLimit, serve), workbook, serve);
         workbook.close();
       }}};

  std::printf("%-20s %10s %10s %14s %16s\n", "output", "ms", "cpu ms", "peak added MB", "longest gap ms");
  const QStringList only = app.arguments().mid(1);
  for (const Step& step : steps) {
    if (!only.isEmpty() && !only.contains(QString::fromLatin1(step.name))) continue;
    QCoreApplication::processEvents();
    ResetPeak();
    const bench::ProcessMemory before = bench::ReadProcessMemory();
    const qint64 processorBefore = ProcessorMs();
    QElapsedTimer timer;
    QElapsedTimer sinceServed;
    qint64 longestGap = 0;
    timer.start();
    sinceServed.start();
    const Serve serve = ServeAtMostEvery(
        std::chrono::milliseconds(10),
        [&] {
          longestGap = std::max(longestGap, sinceServed.elapsed());
          QCoreApplication::processEvents();
          sinceServed.restart();
        },
        PaceClock::Coarse);
    step.run(serve);
    const qint64 ms = timer.elapsed();
    longestGap = std::max(longestGap, sinceServed.elapsed());
    const bench::ProcessMemory after = bench::ReadProcessMemory();
    std::printf("%-20s %10lld %10lld %14.1f %16lld\n", step.name, static_cast<long long>(ms),
                static_cast<long long>(ProcessorMs() - processorBefore),
                double(after.peakResident - before.resident) / (1024 * 1024),
                static_cast<long long>(longestGap));
  }
  std::printf("text file %lld bytes, workbook %lld bytes\n",
              static_cast<long long>(QFile(folder.filePath(u"results.txt"_s)).size()),
              static_cast<long long>(QFile(folder.filePath(u"results.xlsx"_s)).size()));
  return 0;
}
