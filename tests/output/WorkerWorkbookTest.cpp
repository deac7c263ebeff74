/*
 * Checks that WorkerWorkbook hands workbook writes to a thread of its own while the table is still
 * read on the caller's thread, and that it gives the same sheets as writing directly.
 * ThreadNotingTable and ThreadNotingWorkbook record which threads read cells and which write them.
 * Written owns the sheets, the closed flag and the writer list that a new recording workbook
 * points at. Further tests cover close serving the window while the worker closes, a worker
 * failure coming back from close and from later writes, and abandonment without close.
 */
#include "fakes/FakeOutputs.h"
#include "output/SheetLayout.h"
#include "output/WorkerWorkbook.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::FakeTable;
using testing::RecordingWorkbook;

// Notes the threads that read it.
class ThreadNotingTable : public FakeTable {
 public:
  // Mutable because cell is const; each read pushes the reading thread's id.
  mutable std::vector<std::thread::id> readers;
  QString cell(qsizetype row, int column) const override {
    readers.push_back(std::this_thread::get_id());
    return FakeTable::cell(row, column);
  }
};

// A recording workbook that notes the threads writing it; its close can wait for a condition.
class ThreadNotingWorkbook : public RecordingWorkbook {
 public:
  using RecordingWorkbook::RecordingWorkbook;
  // Must be set before the first writeText, which pushes through it unchecked; Written::workbook
  // sets it.
  std::vector<std::thread::id>* writers = nullptr;
  // Runs on whichever thread calls close, before the recording close. A throw from it skips that
  // close, so the file is not marked closed.
  std::function<void()> beforeClose;
  void writeText(int row, int column, const QString& text) override {
    writers->push_back(std::this_thread::get_id());
    RecordingWorkbook::writeText(row, column, text);
  }
  void close() override {
    if (beforeClose) beforeClose();
    RecordingWorkbook::close();
  }
};

struct Written {
  std::vector<RecordingWorkbook::Sheet> sheets;
  bool closed = false;
  std::vector<std::thread::id> writers;
  // The workbook keeps pointers into this Written, so the Written must outlive it.
  std::unique_ptr<ThreadNotingWorkbook> workbook() {
    auto book = std::make_unique<ThreadNotingWorkbook>(&sheets, &closed);
    book->writers = &writers;
    return book;
  }
};

TEST(WorkerWorkbook, TheTableIsReadOnTheCallingThreadAndTheCellsWrittenInOrderOnTheWorker) {
  ThreadNotingTable table;
  // More cells than one batch, and a second sheet.
  for (int i = 0; i < 3000; ++i) table.rows.push_back({{u"/f"_s + QString::number(i), u"v=1"_s}});
  Written direct;
  {
    auto book = direct.workbook();
    // The direct fill is the reference. With a limit of 2500, the 3000 rows give one sheet of the
    // caption and 2499 rows, then one of the caption and 501.
    FillSheets(table, PlanSheets(table, 2500, [] {}), *book, [] {});
  }
  Written viaWorker;
  // Cleared so that only the worker run's reads are checked against the calling thread.
  table.readers.clear();
  {
    WorkerWorkbook book(viaWorker.workbook(), [] {});
    FillSheets(table, PlanSheets(table, 2500, [] {}), book, [] {});
    // The sheets and the closed flag are checked right after this returns, so close must have
    // finished the worker's writes.
    book.close();
  }
  ASSERT_EQ(viaWorker.sheets.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(viaWorker.sheets[i].widths, direct.sheets[i].widths);
    EXPECT_EQ(viaWorker.sheets[i].cells, direct.sheets[i].cells);
  }
  EXPECT_TRUE(viaWorker.closed);
  ASSERT_FALSE(table.readers.empty());
  for (const std::thread::id reader : table.readers) ASSERT_EQ(reader, std::this_thread::get_id());
  for (const std::thread::id writer : viaWorker.writers) ASSERT_NE(writer, std::this_thread::get_id());
}

TEST(WorkerWorkbook, CloseServesTheWindowWhileTheWorkerCloses) {
  Written written;
  std::atomic<int> served = 0;
  auto book = written.workbook();
  // The close finishes only once the waiting thread has served the window a few times.
  book->beforeClose = [&] {
    // beforeClose runs on the worker while the calling thread serves inside close, which is why
    // served is atomic. The 20-second limit turns a close that never serves into a Failure rather
    // than a hang.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (served < 3 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    if (served < 3) throw Failure(u"never served"_s);
  };
  WorkerWorkbook worker(std::move(book), [&] { ++served; });
  worker.addSheet({});
  worker.writeText(0, 0, u"a"_s);
  EXPECT_NO_THROW(worker.close());
  EXPECT_TRUE(written.closed);
  EXPECT_EQ(written.sheets.at(0).cells, QStringList{u"0,0=a"_s});
}

TEST(WorkerWorkbook, AFailureOnTheWorkerComesBackFromClose) {
  Written written;
  auto book = written.workbook();
  // The recording close fails, so the file is never marked closed, and the failure also makes the
  // later write throw.
  book->failClose = true;
  WorkerWorkbook worker(std::move(book), [] {});
  worker.addSheet({});
  EXPECT_THROW(worker.close(), Failure);
  EXPECT_FALSE(written.closed);
  EXPECT_THROW(worker.writeText(1, 0, u"late"_s), Failure);
}

TEST(WorkerWorkbook, AbandonedWithoutCloseStopsTheWorkerAndNeverClosesTheFile) {
  Written written;
  {
    WorkerWorkbook worker(written.workbook(), [] {});
    worker.addSheet({});
    // Many writes are still pending when the worker goes out of scope; destroying it must stop the
    // thread without closing the file.
    for (int row = 0; row < 20000; ++row) worker.writeText(row, 0, u"x"_s);
  }
  EXPECT_FALSE(written.closed);
}

}  // namespace
}  // namespace ferrowend
