#include "app/StartStopProcedure.h"

#include "FirstDifference.h"
#include "TempFiles.h"
#include "fakes/FailingSource.h"
#include "fakes/FakeRowSink.h"
#include "fakes/FakeSearchControls.h"
#include "fakes/MemorySource.h"
#include "platform/Failure.h"
#include "platform/FileReader.h"
#include "results/ResultsTableModel.h"
#include "results/ResultsTableRows.h"
#include "search/AheadRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;
using testing::FailingSource;
using testing::FakeRowSink;
using testing::FakeSearchControls;
using testing::FirstDifference;

// Opens the files on disk, but one that fails part-way; notes which files were opened ahead of their
// turn or by a worker, which were searched to their end (their source closed, or failed to open), and which
// were opened again once their turn had come, as when the work ahead for them was given up.
class RecordingOpener {
 public:
  RecordingOpener(QString failing, QByteArray failingBytes)
      : failing_(std::move(failing)), failingBytes_(std::move(failingBytes)) {}

  std::unique_ptr<ByteSource> open(const QString& path) {
    {
      const std::lock_guard lock(mutex_);
      if (std::this_thread::get_id() != runThread_ || path != turn_) openedAhead_.insert(path);
      if (!opened_.insert(path).second && path == turn_) reopenedAtTurn_ << path;
    }
    try {
      std::unique_ptr<ByteSource> source;
      if (path == failing_) {
        source = std::make_unique<FailingSource>(failingBytes_, 4 * 65536);
      } else {
        source = std::make_unique<FileReader>(path);
      }
      return std::make_unique<NotingSource>(std::move(source), [this, path] { close(path); });
    } catch (...) {
      close(path);
      throw;
    }
  }
  void setTurn(const QString& path) {
    const std::lock_guard lock(mutex_);
    turn_ = path;
  }
  // Waits until the file was searched ahead (or a while has passed: the run is right either way).
  void waitUntilSearchedAhead(const QString& path) {
    std::unique_lock lock(mutex_);
    closed_.wait_for(lock, std::chrono::seconds(5),
                     [&] { return openedAhead_.contains(path) && closedPaths_.contains(path); });
  }
  bool anyOpenedAhead() {
    const std::lock_guard lock(mutex_);
    return !openedAhead_.empty();
  }
  QStringList reopenedAtTurn() {
    const std::lock_guard lock(mutex_);
    return reopenedAtTurn_;
  }

 private:
  // Tells when the file it reads is closed.
  class NotingSource : public ByteSource {
   public:
    NotingSource(std::unique_ptr<ByteSource> inner, std::function<void()> closed)
        : inner_(std::move(inner)), closed_(std::move(closed)) {}
    ~NotingSource() override { closed_(); }
    NotingSource(const NotingSource&) = delete;
    NotingSource& operator=(const NotingSource&) = delete;
    std::size_t read(char* into, std::size_t size) override { return inner_->read(into, size); }
    std::size_t sizeHint() const override { return inner_->sizeHint(); }
    void skip(std::size_t size) override { inner_->skip(size); }

   private:
    std::unique_ptr<ByteSource> inner_;
    std::function<void()> closed_;
  };

  void close(const QString& path) {
    const std::lock_guard lock(mutex_);
    closedPaths_.insert(path);
    closed_.notify_all();
  }

  const std::thread::id runThread_ = std::this_thread::get_id();
  QString failing_;
  QByteArray failingBytes_;
  std::mutex mutex_;
  std::condition_variable closed_;
  std::set<QString> openedAhead_;
  std::set<QString> opened_;
  std::set<QString> closedPaths_;
  QStringList reopenedAtTurn_;
  QString turn_;
};

struct Outcome {
  QStringList transcript;  // the port's and the sink's operations, in their order
  std::vector<ErrorReport> reports;
  std::vector<ResultRow> rows;
  bool searchedAhead = false;
  QStringList reopenedAtTurn;
};

struct RunCase {
  const char* name;
  std::function<void(FakeSearchControls&)> setUp;
  // A user's action during the yield of file `yield`.
  std::function<void(FakeSearchControls&, StartStopProcedure&, int yield)> atYield;
  std::size_t budget = SearchThreads::DefaultAheadBudget;
  // An edit, or a budget that the rows outgrow, leaves work ahead unused: the file is read again.
  bool readsAgain = false;
};

class SearchAheadTest : public ::testing::Test {
 protected:
  testing::TempFiles files;
  QStringList paths;
  QString failing = files.path(u"failing.html"_s);
  QByteArray failingBytes = QByteArray("hit ").repeated(300000);

  void SetUp() override {
    const QByteArray page = "<table><tr><td>Hit</td><td>hit</td><TD>HIT</TD></tr></table>\r\nhit the road\n";
    for (int i = 1; i <= 14; ++i) {
      // Sizes from a few bytes to several chunks, so that rows fall in every chunk.
      paths << files.write(u"p%1.html"_s.arg(i, 2, 10, QChar(u'0')), page.repeated(i * i * 10));
    }
    paths << files.write(u"empty.html"_s, {});
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar ch : QString::fromUtf16(u"<td>H\u00C9T h\u00E9t hit</td>").repeated(3000)) {
      utf16.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
    }
    paths << files.write(u"utf16.html"_s, utf16);
    paths << files.write(u"utf8.html"_s,
                         QString::fromUtf16(u"caf\u00E9 <td>hit</td> ").repeated(5000).toUtf8());
    paths << files.path(u"missing.html"_s);
    paths << failing;
    paths << files.write(u"crowded.html"_s, QByteArray("hit<td>").repeated(20000));
    for (int i = 1; i <= 10; ++i) paths << files.write(u"q%1.html"_s.arg(i), page.repeated(i));
  }

  // The rows go to a sink that records every call, or to the window's table, which takes rows searched
  // ahead packed.
  enum class Sink { Recording, Table };

  Outcome run(const RunCase& c, int threads, Sink kind = Sink::Recording) {
    FakeSearchControls port;
    FakeRowSink recording{&port.transcript};
    ResultsTableModel table;
    ResultsTableRows tableRows(table, 0);
    RowSink& sink = kind == Sink::Table ? static_cast<RowSink&>(tableRows) : recording;
    // Shared with the workers, which may outlive the run.
    const auto opener = std::make_shared<RecordingOpener>(failing, failingBytes);
    StartStopProcedure run(
        port, sink, [opener](const QString& path) { return opener->open(path); },
        SearchThreads{threads, c.budget});
    port.files = paths;
    c.setUp(port);
    port.onYield = [&](int yield) {
      // The path the run read for this turn, before any action here.
      opener->setTurn(port.files.value(yield - 1));
      // Make sure that files are searched ahead and their rows taken, not only searched at their turn;
      // a stop then finds the file's rows ready, as on one thread.
      if (threads > 1 && yield >= 2 && yield <= port.files.size()) {
        opener->waitUntilSearchedAhead(port.files[yield - 1]);
      }
      if (c.atYield) c.atYield(port, run, yield);
    };
    run.PushButton7_Click();
    tableRows.finishRun();
    std::vector<ResultRow> rows = recording.rows;
    for (qsizetype i = 0; i < table.size(); ++i) rows.push_back(table.row(i));
    return {port.transcript, port.reports, rows, opener->anyOpenedAhead(), opener->reopenedAtTurn()};
  }
};

TEST_F(SearchAheadTest, RowsOnSeveralThreadsAreTheOneThreadRowsInEveryCase) {
  const auto single = [](const QString& term, bool matchCase) {
    return [=](FakeSearchControls& p) {
      p.setSingleTerm(term);
      p.setMatchCase(matchCase);
    };
  };
  const auto set = [](const QStringList& entries, bool matchCase) {
    return [=](FakeSearchControls& p) {
      p.setSetMode(entries);
      p.setMatchCase(matchCase);
    };
  };
  const QStringList entries{u"hit"_s, u"<td"_s, QString::fromUtf16(u"h\u00E9t")};
  const auto at = [](int when, std::function<void(FakeSearchControls&, StartStopProcedure&)> act) {
    return [=](FakeSearchControls& p, StartStopProcedure& r, int yield) {
      if (yield == when) act(p, r);
    };
  };
  constexpr std::size_t Budget = SearchThreads::DefaultAheadBudget;
  const std::vector<RunCase> cases = {
      {"one term, exact", single(u"hit"_s, true), {}},
      {"one term, ignoring case", single(u"hit"_s, false), {}},
      {"set, exact", set(entries, true), {}},
      {"set, ignoring case", set(entries, false), {}},
      {"files reordered", single(u"hit"_s, false),
       at(3, [](FakeSearchControls& p,
                StartStopProcedure&) { std::reverse(p.files.begin() + 3, p.files.end()); }),
       Budget, true},
      {"file removed", set(entries, false),
       at(4, [](FakeSearchControls& p, StartStopProcedure&) { p.files.removeAt(6); }), Budget, true},
      {"list emptied", single(u"hit"_s, true),
       at(5, [](FakeSearchControls& p, StartStopProcedure&) { p.files.clear(); }), Budget, true},
      {"term edited", single(u"hit"_s, true),
       at(3, [](FakeSearchControls& p, StartStopProcedure&) { p.term = u"<TD"_s; }), Budget, true},
      {"case turned off", single(u"hit"_s, true),
       at(4, [](FakeSearchControls& p, StartStopProcedure&) { p.setMatchCase(false); }), Budget, true},
      {"set entry edited", set(entries, false),
       at(3, [](FakeSearchControls& p, StartStopProcedure&) { p.sets[1] = u"road"_s; }), Budget, true},
      {"set entry added", set(entries, true),
       at(6, [](FakeSearchControls& p, StartStopProcedure&) { p.sets << u"the"_s; }), Budget, true},
      {"mode switched", single(u"hit"_s, true),
       at(3, [&](FakeSearchControls& p, StartStopProcedure&) { p.setSetMode(entries); }), Budget, true},
      {"stopped", set(entries, false),
       at(9, [](FakeSearchControls&, StartStopProcedure& r) { r.PushButton7_Click(); })},
      {"one term over the budget", single(u"hit"_s, false), {}, 64 * 1024, true},
      {"set over the budget", set(entries, true), {}, 64 * 1024, true},
  };
  for (const RunCase& c : cases) {
    const Outcome expected = run(c, 1);
    EXPECT_FALSE(expected.searchedAhead) << c.name;
    ASSERT_FALSE(expected.rows.empty()) << c.name;
    for (const int threads : {2, 4}) {
      const Outcome threaded = run(c, threads);
      // The window's table: the same rows, though they come packed.
      EXPECT_TRUE(run(c, threads, Sink::Table).rows == expected.rows)
          << c.name << ", table, threads " << threads;
      EXPECT_TRUE(threaded.transcript == expected.transcript)
          << c.name << ", threads " << threads << "\n"
          << FirstDifference(threaded.transcript, expected.transcript);
      EXPECT_EQ(threaded.reports, expected.reports) << c.name << ", threads " << threads;
      EXPECT_TRUE(threaded.rows == expected.rows) << c.name << ", threads " << threads;
      EXPECT_TRUE(threaded.searchedAhead) << c.name << ", threads " << threads;
      // Searched ahead and then given up, a file would be opened ahead all the same: it must not be read
      // a second time at its turn.
      if (!c.readsAgain) {
        EXPECT_TRUE(threaded.reopenedAtTurn.isEmpty())
            << c.name << ", threads " << threads << ": " << threaded.reopenedAtTurn.join(u' ').toStdString();
      }
    }
  }
}

// A file that reads as UTF-8 for several blocks and then proves to be Windows-1252 is served again from
// its start, by the run as by a worker: its rows are the single-byte ones either way.
TEST_F(SearchAheadTest, FileThatProvesNotToBeUtf8LateGivesTheSameRowsAhead) {
  QByteArray late = QString::fromUtf16(u"caf\u00E9 <td>hit</td> ").repeated(30000).toUtf8();
  late.append("\xE9 hit");
  paths = {paths[0], files.write(u"late.html"_s, late), paths[1], files.write(u"late2.html"_s, late),
           paths[2]};
  const RunCase c{"late",
                  [](FakeSearchControls& p) {
                    p.setSingleTerm(u"hit"_s);
                    p.setMatchCase(false);
                  },
                  {}};
  const Outcome expected = run(c, 1);
  ASSERT_TRUE(std::any_of(expected.rows.begin(), expected.rows.end(),
                          [](const ResultRow& row) { return row.value.contains(u"caf\u00C3\u00A9"_s); }));
  const Outcome threaded = run(c, 2);
  EXPECT_TRUE(threaded.searchedAhead);
  EXPECT_TRUE(threaded.rows == expected.rows);
  EXPECT_EQ(threaded.reports, expected.reports);
  // The table takes the rows of the file at its turn while it is read, and gives back those found before
  // the file proved not to be UTF-8.
  EXPECT_TRUE(run(c, 2, Sink::Table).rows == expected.rows);
}

// The missing file and the one that fails part-way are reported as on one thread, found ahead or not.
TEST_F(SearchAheadTest, FilesThatCannotBeReadAheadAreReportedAsAtTheirTurn) {
  for (const bool setMode : {false, true}) {
    const RunCase c{"unreadable", [&](FakeSearchControls& p) { p.setOneTerm(u"hit"_s, setMode); }, {}};
    const Outcome expected = run(c, 1);
    ASSERT_EQ(expected.reports.size(), 2u);
    EXPECT_EQ(expected.reports[0].description, paths[17] + u": No such file or directory"_s);
    EXPECT_EQ(expected.reports[1].description, failing + u": Input/output error"_s);
    const Outcome threaded = run(c, 3);
    EXPECT_EQ(threaded.reports, expected.reports) << setMode;
    EXPECT_EQ(threaded.transcript, expected.transcript) << setMode;
  }
}

// Throws what is no exception of the reading, as a fault of the program's own would.
class FaultingSource : public testing::MemorySource {
 public:
  using MemorySource::MemorySource;
  std::size_t read(char*, std::size_t) override { throw 7; }
};

// Such a fault fails the file at its turn, reported where the file is read, on one thread and ahead
// alike. Ahead it used to count as a job given up, searched again whenever the run waited for it: the
// run never ended, and a stop was the only way out.
TEST_F(SearchAheadTest, FaultThatIsNoFailureOfTheReadingFailsTheFileAtItsTurn) {
  const QString faulting = files.path(u"faulting.html"_s);
  for (const int threads : {1, 3}) {
    FakeSearchControls port;
    FakeRowSink sink{&port.transcript};
    port.files = {paths[0], faulting, paths[1]};
    port.setSingleTerm(u"hit"_s);
    StartStopProcedure run(
        port, sink,
        [faulting](const QString& path) -> std::unique_ptr<ByteSource> {
          if (path == faulting) return std::make_unique<FaultingSource>("hit");
          return std::make_unique<FileReader>(path);
        },
        SearchThreads{threads});
    int waits = 0;
    port.onWait = [&] {
      if (++waits == 300) run.PushButton7_Click();
    };
    run.PushButton7_Click();

    ASSERT_EQ(port.reports.size(), 1u) << threads;
    EXPECT_EQ(port.reports[0].line, UnreadableFileLine) << threads;
    EXPECT_EQ(port.reports[0].description, u"Unknown error"_s) << threads;
    EXPECT_EQ(port.messages(), QStringList{u"message Done."_s}) << threads;
    EXPECT_FALSE(sink.rows.empty()) << threads;
    for (const ResultRow& row : sink.rows) EXPECT_NE(row.file, faulting) << threads;
  }
}

// A file whose reading blocks, as on a network share that stalls, until the test lets it go or ten
// seconds pass.
class Stall {
 public:
  void reading() {
    std::unique_lock lock(mutex_);
    blocked_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return released_; });
    blocked_ = false;
  }
  void closed() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }
  void release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  // Each waits a while at most; the answer tells whether it happened.
  bool waitUntilBlocked() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return blocked_; });
  }
  bool waitUntilClosed() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(15), [&] { return closed_; });
  }
  bool blocked() {
    const std::lock_guard lock(mutex_);
    return blocked_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool blocked_ = false;
  bool released_ = false;
  bool closed_ = false;
};

class StalledSource : public ByteSource {
 public:
  explicit StalledSource(std::shared_ptr<Stall> stall) : stall_(std::move(stall)) {}
  ~StalledSource() override { stall_->closed(); }
  StalledSource(const StalledSource&) = delete;
  StalledSource& operator=(const StalledSource&) = delete;
  std::size_t read(char*, std::size_t) override {
    stall_->reading();
    return 0;
  }
  std::size_t sizeHint() const override { return 0; }

 private:
  std::shared_ptr<Stall> stall_;
};

// Three files searched for "hit", the second of which blocks when it is read, until the stall is released.
struct StalledList {
  StalledList(const testing::TempFiles& files, const QStringList& paths)
      : stalled(files.path(u"stalled.html"_s)) {
    port.files = {paths[0], stalled, paths[1]};
    port.setSingleTerm(u"hit"_s);
  }

  std::shared_ptr<Stall> stall = std::make_shared<Stall>();
  QString stalled;
  FakeSearchControls port;
  FakeRowSink sink{&port.transcript};
};

// The stalled path's reading blocks on the stall; `beforeOpen` is called before any other path is opened.
// Owns what it uses: a worker blocked in the read outlives the run.
FileOpener StallingOpener(
    std::shared_ptr<Stall> stall, const QString& stalled,
    std::function<void(const QString&)> beforeOpen = [](const QString&) {}) {
  return [stall = std::move(stall), stalled,
          beforeOpen = std::move(beforeOpen)](const QString& path) -> std::unique_ptr<ByteSource> {
    if (path == stalled) return std::make_unique<StalledSource>(stall);
    beforeOpen(path);
    return std::make_unique<FileReader>(path);
  };
}

// The file at the run's turn is taken as soon as it is searched, while the read of the file after it is
// still blocked: the run sleeps for the files ahead of it only while they come in.
TEST_F(SearchAheadTest, FileSearchedIsTakenWhileTheNextOnesReadIsBlocked) {
  StalledList list(files, paths);
  auto& [stall, stalled, port, sink] = list;
  // The first file is searched only once the read of the second is blocked, and the run asleep.
  const auto afterTheStall = [stall, first = paths[0]](const QString& path) {
    if (path != first) return;
    stall->waitUntilBlocked();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  };
  StartStopProcedure run(port, sink, StallingOpener(stall, stalled, afterTheStall), SearchThreads{3});
  bool blockedAtItsTurn = false;
  std::size_t rowsAtItsTurn = 0;
  port.onYield = [&](int yield) {
    if (yield != 2) return;
    blockedAtItsTurn = stall->blocked();
    rowsAtItsTurn = sink.rows.size();
    stall->release();
  };
  run.PushButton7_Click();

  EXPECT_TRUE(blockedAtItsTurn);
  EXPECT_GT(rowsAtItsTurn, 0u);
  EXPECT_EQ(port.messages(), QStringList{u"message Done."_s});
  EXPECT_TRUE(stall->waitUntilClosed());
}

// Its bytes, but the read that would reach their end blocks first, until the stall is released: a file
// still being read.
class SlowTailSource : public ByteSource {
 public:
  SlowTailSource(std::string bytes, std::shared_ptr<Stall> stall)
      : bytes_(std::move(bytes)), stall_(std::move(stall)) {}
  std::size_t read(char* into, std::size_t size) override {
    if (bytes_.offset() + size >= bytes_.sizeHint()) stall_->reading();
    return bytes_.read(into, size);
  }
  std::size_t sizeHint() const override { return 0; }

 private:
  testing::MemorySource bytes_;
  std::shared_ptr<Stall> stall_;
};

// Takes rows made ahead, holding the current file's until its commit.
class RenderedRowsSink : public RowSink {
 public:
  std::string committed;
  std::size_t committedRows = 0;
  std::string pending;
  std::size_t pendingRows = 0;

  void clear() override {}
  void beginFile(int position, const QString& path) override {
    position_ = position;
    file_ = path;
  }
  // As the renderer makes the row: the run on one thread appends rows one by one.
  void append(const ChunkView& chunk, const SnippetRef& snippet) override;
  std::shared_ptr<const RowRenderer> renderer() const override;
  void appendRendered(std::string_view block, std::size_t rows, bool) override {
    pending += block;
    pendingRows += rows;
  }
  void commit() override {
    committed += std::exchange(pending, {});
    committedRows += std::exchange(pendingRows, 0);
  }
  void discard() override {
    pending.clear();
    pendingRows = 0;
  }

 private:
  int position_ = 0;
  QString file_;
};

// The rows of the file the run waits for reach the sink while the file is still read, so that a file with
// millions of rows is never held whole by a worker; the rows are those of one thread all the same, also
// when the file proves not to be UTF-8 after many rows were handed over.
TEST_F(SearchAheadTest, RowsOfTheFileAtItsTurnReachTheSinkWhileItIsStillRead) {
  QByteArray late = QString::fromUtf16(u"caf\u00E9 hit ").repeated(100000).toUtf8();
  late.append("\xE9 hit ");
  const std::pair<const char*, std::string> contents[] = {
      {"ASCII", QByteArray("hit ").repeated(200000).toStdString()}, {"late non-UTF-8", late.toStdString()}};
  for (const auto& [name, bytes] : contents) {
    const auto searchWith = [&](int threads,
                                const std::function<void(RenderedRowsSink&, Stall&)>& whileBlocked) {
      const auto stall = std::make_shared<Stall>();
      if (!whileBlocked) stall->release();
      FakeSearchControls port;
      RenderedRowsSink sink;
      port.files = {files.path(u"dense.html"_s)};
      port.setSingleTerm(u"hit"_s);
      StartStopProcedure run(
          port, sink,
          [&](const QString&) -> std::unique_ptr<ByteSource> {
            return std::make_unique<SlowTailSource>(bytes, stall);
          },
          SearchThreads{threads});
      bool sawBlocked = false;
      port.onWait = [&] {
        // The wait after the one that saw the read blocked has taken every row found before it.
        if (whileBlocked && stall->blocked() && std::exchange(sawBlocked, true)) whileBlocked(sink, *stall);
      };
      run.PushButton7_Click();
      EXPECT_EQ(port.messages(), QStringList{u"message Done."_s}) << name;
      return sink;
    };
    const RenderedRowsSink alone = searchWith(1, nullptr);
    ASSERT_GT(alone.committedRows, 90000u) << name;
    std::size_t heldWhileBlocked = 0;
    const RenderedRowsSink threaded = searchWith(2, [&](RenderedRowsSink& sink, Stall& stall) {
      heldWhileBlocked = sink.pendingRows;
      stall.release();
    });
    // The rows of every chunk but the one the blocked read would end, less the block the worker still fills.
    EXPECT_GT(heldWhileBlocked, alone.committedRows / 2) << name;
    EXPECT_LE(heldWhileBlocked, alone.committedRows) << name;
    EXPECT_EQ(threaded.committedRows, alone.committedRows) << name;
    EXPECT_TRUE(threaded.committed == alone.committed) << name;
  }
}

// A stop while the file at its turn is still being read, pressed at that file's yield or while the run
// waits for it, resets the caption at once and then waits for the file: all its rows are added, none of
// the files after it, and a worker blocked in a read of a later file does not hold the run up.
TEST_F(SearchAheadTest, StopNoLongerDropsTheRowsOfTheFileInProgress) {
  const std::string dense = QByteArray("hit ").repeated(200000).toStdString();
  std::size_t firstFileRows = 0;
  {
    FakeSearchControls port;
    RenderedRowsSink sink;
    port.files = {paths[0]};
    port.setSingleTerm(u"hit"_s);
    StartStopProcedure(port, sink).PushButton7_Click();
    firstFileRows = sink.committedRows;
    ASSERT_GT(firstFileRows, 0u);
  }
  for (const bool duringTheWait : {false, true}) {
    // Shared with the workers, one of which is left blocked in a read when the run ends.
    const auto tail = std::make_shared<Stall>();
    const auto later = std::make_shared<Stall>();
    const auto laterOpened = std::make_shared<std::atomic<bool>>(false);
    const QString densePath = files.path(u"dense.html"_s);
    const QString laterPath = files.path(u"later.html"_s);
    FakeSearchControls port;
    RenderedRowsSink sink;
    port.files = {paths[0], densePath, laterPath, paths[1]};
    port.setSingleTerm(u"hit"_s);
    StartStopProcedure run(
        port, sink,
        [tail, later, laterOpened, dense, densePath,
         laterPath](const QString& path) -> std::unique_ptr<ByteSource> {
          if (path == densePath) return std::make_unique<SlowTailSource>(dense, tail);
          if (path == laterPath) {
            *laterOpened = true;
            return std::make_unique<StalledSource>(later);
          }
          return std::make_unique<FileReader>(path);
        },
        // Room for all the rows of the file ahead, so that it is read up to its tail before its turn.
        SearchThreads{3, std::size_t{1} << 30});
    int yield = 0;
    int waitsAfterStop = -1;
    QString captionAtStop;
    const auto stop = [&] {
      run.PushButton7_Click();
      captionAtStop = port.caption;
      waitsAfterStop = 0;
    };
    port.onYield = [&](int number) {
      yield = number;
      if (yield == 2 && !duringTheWait && tail->waitUntilBlocked()) stop();
    };
    port.onWait = [&] {
      if (yield == 2 && duringTheWait && waitsAfterStop < 0 && tail->blocked()) {
        stop();
      } else if (waitsAfterStop >= 0 && ++waitsAfterStop == 5) {
        // The run has served the window a while since the press, the file still unread to its end.
        tail->release();
      }
    };
    run.PushButton7_Click();

    EXPECT_EQ(captionAtStop, u"Start Searching"_s) << duringTheWait;
    EXPECT_GE(waitsAfterStop, 5) << duringTheWait;
    EXPECT_TRUE(port.messages().isEmpty()) << duringTheWait;
    EXPECT_EQ(sink.committedRows, firstFileRows + 200000) << duringTheWait;
    EXPECT_EQ(sink.pendingRows, 0u) << duringTheWait;
    // The worker left in the later file's read ends once the read returns.
    later->release();
    if (*laterOpened) {
      EXPECT_TRUE(later->waitUntilClosed()) << duringTheWait;
    }
  }
}

// A clear of the results while a file is still being searched takes that file's rows too, those handed
// over before the clear and those after it, as if the clear came after the file.
TEST_F(SearchAheadTest, ClearWhileAFileIsSearchedNoLongerLeavesTheRestOfItsRows) {
  const std::string dense = QByteArray("hit ").repeated(200000).toStdString();
  const auto tail = std::make_shared<Stall>();
  FakeSearchControls port;
  ResultsTableModel table;
  ResultsTableRows rows(table, 0);
  port.files = {paths[0], files.path(u"dense.html"_s), paths[1]};
  port.setSingleTerm(u"hit"_s);
  StartStopProcedure run(
      port, rows,
      [tail, dense, densePath = port.files[1]](const QString& path) -> std::unique_ptr<ByteSource> {
        if (path == densePath) return std::make_unique<SlowTailSource>(dense, tail);
        return std::make_unique<FileReader>(path);
      },
      SearchThreads{2});
  int yield = 0;
  bool cleared = false;
  port.onYield = [&](int number) { yield = number; };
  port.onWait = [&] {
    if (yield == 2 && !cleared && tail->blocked()) {
      rows.clear();
      cleared = true;
      tail->release();
    }
  };
  run.PushButton7_Click();
  rows.finishRun();

  ASSERT_TRUE(cleared);
  ASSERT_GT(table.size(), 0);
  for (qsizetype i = 0; i < table.size(); ++i) ASSERT_EQ(table.row(i).file, paths[1]) << i;
}

TEST(AheadRows, GiveBackEachSnippetWithItsMarkersAndMatchInBothKinds) {
  const std::string bytes = "0123456789abcdefghij\xE9klmnopqrstuvwxyz";
  const QString units = QString::fromUtf16(u"0123456789abcdefghij\u20ACklmnopqrstuvwxyz");
  const ChunkView chunks[] = {ChunkView::fromSingleByte(bytes), ChunkView::fromUtf16(units)};
  AheadRows rows;
  QStringList expected;
  // Enough rows to fill several blocks of characters of either kind.
  for (int round = 0; round < 2000; ++round) {
    for (const ChunkView& chunk : chunks) {
      for (const qsizetype position : {1, 16, 21, 36}) {
        const SnippetRef snippet = LocateSnippet(chunk.size(), position, 3);
        rows.add(chunk, snippet);
        expected << RenderSnippet(chunk, snippet) + u'|' +
                        chunk.mid(snippet.start + snippet.matchStart, snippet.matchLength);
      }
    }
  }
  QStringList given;
  bool singleByteKept = false;
  rows.replay(0, rows.size(), [&](const ChunkView& chunk, const SnippetRef& snippet) {
    singleByteKept = singleByteKept || chunk.isSingleByte();
    given << RenderSnippet(chunk, snippet) + u'|' +
                 chunk.mid(snippet.start + snippet.matchStart, snippet.matchLength);
  });
  EXPECT_EQ(given, expected);
  EXPECT_TRUE(singleByteKept);
  EXPECT_GT(rows.heldBytes(), 0u);
}

// Each row as its file's position and path, a pipe and its snippet.
class NumberedRenderer : public RowRenderer {
 public:
  std::string fileCell(int position, const QString& path) const override {
    return std::to_string(position) + ':' + path.toStdString();
  }
  std::size_t rowCapacity(std::string_view fileCell, const SnippetRef& snippet) const override {
    return fileCell.size() + 3 * static_cast<std::size_t>(snippet.length) + 16;
  }
  char* render(char* out, std::string_view fileCell, const ChunkView& chunk,
               const SnippetRef& snippet) const override {
    out = std::copy(fileCell.begin(), fileCell.end(), out);
    *out++ = '|';
    out = RenderSnippetUtf8(out, chunk, snippet);
    *out++ = '\n';
    return out;
  }
};

std::shared_ptr<const RowRenderer> RenderedRowsSink::renderer() const {
  return std::make_shared<NumberedRenderer>();
}

void RenderedRowsSink::append(const ChunkView& chunk, const SnippetRef& snippet) {
  const NumberedRenderer renderer;
  const std::string file = renderer.fileCell(position_, file_);
  std::string row(renderer.rowCapacity(file, snippet), '\0');
  row.resize(static_cast<std::size_t>(renderer.render(row.data(), file, chunk, snippet) - row.data()));
  appendRendered(row, 1, false);
}

// Slot ends fall anywhere within a block of rendered rows: each slot gets exactly its own rows.
TEST(AheadRows, RenderedRowsHandedOverSlotBySlotAcrossBlocks) {
  const std::string bytes = "0123456789abcdefghijklmnopqrstuvwxyz0123456789";
  const ChunkView chunk = ChunkView::fromSingleByte(bytes);
  const auto renderer = std::make_shared<NumberedRenderer>();
  AheadRows rows(renderer, 1, u"page.html"_s);
  const std::string file = renderer->fileCell(1, u"page.html"_s);
  std::vector<std::string> expected;
  for (int i = 0; i < 20000; ++i) {
    const SnippetRef snippet = LocateSnippet(chunk.size(), 1 + i % 40, 2);
    rows.add(chunk, snippet);
    std::string row(renderer->rowCapacity(file, snippet), '\0');
    row.resize(static_cast<std::size_t>(renderer->render(row.data(), file, chunk, snippet) - row.data()));
    expected.push_back(row);
  }
  ASSERT_TRUE(rows.rendered());
  ASSERT_EQ(rows.size(), expected.size());
  const std::size_t slotEnds[] = {0, 1, 7777, 7777, 13001, expected.size()};
  for (std::size_t k = 1; k < std::size(slotEnds); ++k) {
    std::string given, wanted;
    std::size_t givenRows = 0;
    rows.handOver(slotEnds[k - 1], slotEnds[k], [&](std::string_view piece, std::size_t count) {
      EXPECT_GT(count, 0u);
      given += piece;
      givenRows += count;
    });
    for (std::size_t i = slotEnds[k - 1]; i < slotEnds[k]; ++i) wanted += expected[i];
    EXPECT_EQ(givenRows, slotEnds[k] - slotEnds[k - 1]) << k;
    EXPECT_EQ(given, wanted) << k;
  }
  EXPECT_GT(rows.heldBytes(), 20000u * 40);
}

}  // namespace
}  // namespace ferrowend
