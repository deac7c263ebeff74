#include "HtmlText.h"
#include "ProcessMemory.h"
#include "app/ReportView.h"
#include "results/ResultsTableModel.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

// Appends a million rows to a shown results view the way a search run does, one batch per file part
// with the event loop served in between, then scrolls to the end. Run with QT_QPA_PLATFORM=offscreen.
// With --coalesce-ms N, batches are held and appended together at most every N ms, which tells the cost
// of each insertion to the view from the cost of each row.
namespace {
using namespace ferrowend;
using namespace Qt::Literals::StringLiterals;

constexpr int Rows = 1'000'000;
constexpr int BatchRows = 1'000;
constexpr int RowsPerFile = 100'000;
constexpr std::size_t ChunkBytes = 65'536;

QStringList MakePaths() {
  QStringList paths;
  for (int i = 0; i < Rows / RowsPerFile; ++i) {
    paths << u"C:/Users/Public/Documents/Archive/site-%1/pages/catalogue-%2.html"_s.arg(i).arg(
        i * 37 % 100, 2, 10, QChar(u'0'));
  }
  return paths;
}

void Print(const char* label, double value, const char* unit) {
  std::printf("%-28s %12.1f %s\n", label, value, unit);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  const qsizetype option = arguments.indexOf(u"--coalesce-ms"_s);
  const qint64 coalesceMs =
      option > 0 && option + 1 < arguments.size() ? arguments[option + 1].toLongLong() : 0;
  const std::string html = bench::MakeHtmlText(ChunkBytes);
  const ChunkView chunk = ChunkView::fromSingleByte(html);
  const QStringList paths = MakePaths();

  ResultsTableModel model;
  ReportView view;
  view.setModel(&model);
  view.resize(1000, 700);
  view.show();
  QCoreApplication::processEvents();

  const bench::ProcessMemory before = bench::ReadProcessMemory();
  QElapsedTimer timer;
  timer.start();
  QElapsedTimer sinceAppend;
  sinceAppend.start();
  int appends = 0;
  ResultsBatch batch;
  for (int row = 0; row < Rows; ++row) {
    // Matches spread over the chunk, away from its end so every snippet has its full 30 characters.
    const qsizetype position = 16 + qsizetype(row) * 7919 % qsizetype(ChunkBytes - 64);
    batch.add(paths[row / RowsPerFile], chunk, LocateSnippet(chunk.size(), position, 5));
    if ((row + 1) % BatchRows == 0) {
      if (sinceAppend.elapsed() >= coalesceMs || row + 1 == Rows) {
        model.append(std::move(batch));
        sinceAppend.restart();
        ++appends;
      }
      QCoreApplication::processEvents();
    }
  }
  const qint64 appendMs = timer.elapsed();
  view.scrollToBottom();
  QCoreApplication::processEvents();
  const qint64 totalMs = timer.elapsed();
  const bench::ProcessMemory after = bench::ReadProcessMemory();

  // What an export does: every row's text once.
  timer.restart();
  qsizetype characters = 0;
  for (qsizetype i = 0; i < model.size(); ++i) {
    const ResultRow r = model.row(i);
    characters += r.file.size() + r.value.size();
  }
  const qint64 readMs = timer.elapsed();

  std::printf("%d rows in batches of %d, %lld files, %d insertions (coalesce %lld ms)\n", Rows, BatchRows,
              qlonglong(paths.size()), appends, coalesceMs);
  Print("append (with events)", double(appendMs), "ms");
  Print("scroll to bottom", double(totalMs - appendMs), "ms");
  Print("append + scroll", double(totalMs), "ms   (target < 1000)");
  Print("resident added per row", double(after.resident - before.resident) / Rows, "B    (target < 150)");
  Print("VmRSS before", double(before.resident) / (1 << 20), "MiB");
  Print("VmRSS after", double(after.resident) / (1 << 20), "MiB");
  Print("VmHWM after", double(after.peakResident) / (1 << 20), "MiB");
  Print("read every row", double(readMs), "ms");
  std::printf("(%lld characters read)\n", qlonglong(characters));
  return 0;
}
