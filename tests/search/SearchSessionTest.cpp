#include "search/SearchSession.h"

#include "FirstDifference.h"
#include "TempFiles.h"
#include "fakes/FailingSource.h"
#include "fakes/FakeRowSink.h"
#include "fakes/MemorySource.h"
#include "platform/Failure.h"
#include "platform/FileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;
using testing::FakeRowSink;
using testing::FirstDifference;

class PathList : public FileEntries {
 public:
  explicit PathList(QStringList paths) : paths_(std::move(paths)) {}
  int fileCount() const override { return static_cast<int>(paths_.size()); }
  QString fileEntry(int position) const override { return paths_.at(position - 1); }

 private:
  QStringList paths_;
};

class PlainHost : public SearchHost {
 public:
  void guard(SearchStage, SearchStep step) override { step(); }
};

// The committed rows' values of a whole run over `paths`, as a front end frames each file.
QStringList Search(const QStringList& paths, const SearchQuery& query, int threads,
                   const FileOpener& open = {}) {
  FakeRowSink sink;
  const PathList list(paths);
  PlainHost host;
  SearchSession session(sink, list, list.fileCount(), open, SearchThreads{threads});
  for (int i = 1; i <= list.fileCount(); ++i) {
    sink.beginFile(i, paths[i - 1]);
    if (session.search(i, paths[i - 1], query, true, host).kind == FileOutcome::Kind::Searched) sink.commit();
  }
  QStringList values;
  for (const ResultRow& row : sink.rows) values << row.file + u" | "_s + row.value;
  return values;
}

// A term holding U+FFFD finds the replacement characters that decoding a broken byte made, as one term and
// as an entry of a list alike, however many threads search.
TEST(SearchSession, TermHoldingAReplacementCharacterNoLongerMissesTheDecodedOnes) {
  testing::TempFiles files;
  const QString page = files.write(u"marked.html"_s, QByteArray("\xEF\xBB\xBF<p>caf\xC3\xA9 a\xFF"
                                                                "b</p>"));
  const QString term = u"a\uFFFDb"_s;
  const QStringList expected{page + u" | <p>caf\u00E9 a\uFFFDb</p>..."_s};
  for (const int threads : {1, 2}) {
    for (const bool ignoreCase : {false, true}) {
      EXPECT_EQ(Search({page}, {false, ignoreCase, {term}}, threads), expected) << threads << ignoreCase;
      EXPECT_EQ(Search({page}, {true, ignoreCase, {term}}, threads), expected) << threads << ignoreCase;
    }
  }
}

// Bytes generated as they are read, noting the largest read asked for: a file read whole asks for all of
// it at once.
class LargePage : public ByteSource {
 public:
  static constexpr std::size_t Size = std::size_t{8} << 20;

  explicit LargePage(std::atomic<std::size_t>& largestRead) : largestRead_(largestRead) {}
  std::size_t read(char* into, std::size_t size) override {
    std::size_t seen = largestRead_.load();
    while (size > seen && !largestRead_.compare_exchange_weak(seen, size)) {
    }
    const std::size_t got = std::min(size, Size - offset_);
    std::memset(into, '.', got);
    for (std::size_t line = (offset_ / 64 + 1) * 64 - 1; line < offset_ + got; line += 64)
      into[line - offset_] = '\n';
    place(into, got, 1000, "alpha");
    place(into, got, Size - 1000, "omega");
    offset_ += got;
    return got;
  }
  std::size_t sizeHint() const override { return Size; }

 private:
  // "alpha" near the start and "omega" near the end; lines of dots between.
  void place(char* into, std::size_t got, std::size_t at, std::string_view word) const {
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (at + i >= offset_ && at + i < offset_ + got) into[at + i - offset_] = word[i];
    }
  }

  std::atomic<std::size_t>& largestRead_;
  std::size_t offset_ = 0;
};

// A list of terms streams a large file once per term instead of holding it whole, and still gives all the
// first term's rows before any of the second's.
TEST(SearchSession, TermListOnALargeFileNoLongerReadsItWhole) {
  for (const int threads : {1, 2}) {
    std::atomic<std::size_t> largestRead = 0;
    const FileOpener open = [&](const QString&) { return std::make_unique<LargePage>(largestRead); };
    const QStringList rows =
        Search({u"large.html"_s}, {true, false, {u"omega"_s, u"alpha"_s}}, threads, open);
    ASSERT_EQ(rows.size(), 2) << threads;
    EXPECT_TRUE(rows[0].contains(u"omega"_s)) << threads;
    EXPECT_TRUE(rows[1].contains(u"alpha"_s)) << threads;
    EXPECT_LT(largestRead.load(), LargePage::Size / 4) << threads;
  }
}

// Takes rows as its renderer made them: the value of each, ended by a NUL, so that rows made ahead are
// handed over as blocks of bytes, as the real sinks take them. Keeps the committed rows as ResultRows.
class RenderingSink : public RowSink {
 public:
  std::vector<ResultRow> rows;

  void clear() override { rows.clear(); }
  void beginFile(int, const QString& path) override {
    file_ = path;
    pending_.clear();
  }
  void append(const ChunkView& chunk, const SnippetRef& snippet) override {
    pending_.push_back({file_, RenderSnippet(chunk, snippet)});
  }
  std::shared_ptr<const RowRenderer> renderer() const override { return std::make_shared<Renderer>(); }
  void appendRendered(std::string_view block, std::size_t count, bool) override {
    std::size_t taken = 0;
    for (std::size_t at = 0; at < block.size(); ++taken) {
      const std::size_t end = block.find('\0', at);
      pending_.push_back({file_, QString::fromUtf8(block.substr(at, end - at))});
      at = end + 1;
    }
    EXPECT_EQ(taken, count);
  }
  void commit() override {
    rows.insert(rows.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }
  void discard() override { pending_.clear(); }

 private:
  class Renderer : public RowRenderer {
   public:
    std::string fileCell(int, const QString&) const override { return {}; }
    std::size_t rowCapacity(std::string_view, const SnippetRef& snippet) const override {
      return 4 * (static_cast<std::size_t>(snippet.length) + 6) + 1;
    }
    char* render(char* out, std::string_view, const ChunkView& chunk,
                 const SnippetRef& snippet) const override {
      const QByteArray value = RenderSnippet(chunk, snippet).toUtf8();
      std::memcpy(out, value.constData(), static_cast<std::size_t>(value.size()));
      out[value.size()] = '\0';
      return out + value.size() + 1;
    }
  };

  QString file_;
  std::vector<ResultRow> pending_;
};

// Drives a session as a front end does: reads the query again for each file, lets a user's edit or stop
// come before a file's turn, frames each file's rows and notes the failures.
struct RunPlan {
  QStringList files;
  SearchQuery query;
  // Before the search of the file at a position: an edit of the list or the query, or a stop.
  std::function<void(RunPlan&, int position)> beforeFile = [](RunPlan&, int) {};
  bool stopped = false;
  std::size_t budget = SearchThreads::DefaultAheadBudget;
};

class ListOf : public FileEntries {
 public:
  explicit ListOf(const RunPlan& run) : run_(run) {}
  int fileCount() const override { return static_cast<int>(run_.files.size()); }
  QString fileEntry(int position) const override { return run_.files.at(position - 1); }

 private:
  const RunPlan& run_;
};

class NotingHost : public SearchHost {
 public:
  explicit NotingHost(QStringList& transcript) : transcript_(transcript) {}
  void guard(SearchStage, SearchStep step) override {
    try {
      step();
    } catch (...) {
      transcript_ << u"failed step "_s + DescribeFailure(std::current_exception());
    }
  }

 private:
  QStringList& transcript_;
};

// The committed rows, each as "path | value", then the files that could not be read.
template <class Sink>
QStringList Transcript(RunPlan run, int threads, const FileOpener& open) {
  Sink sink;
  QStringList failures;
  const ListOf list(run);
  NotingHost host(failures);
  const int count = list.fileCount();
  sink.clear();
  {
    SearchSession session(sink, list, count, open, SearchThreads{threads, run.budget});
    for (int i = 1; i <= count && !run.stopped; ++i) {
      if (run.beforeFile) run.beforeFile(run, i);
      if (run.stopped) break;
      if (i > list.fileCount()) {
        session.skip(i);
        continue;
      }
      const QString path = list.fileEntry(i);
      sink.beginFile(i, path);
      const FileOutcome outcome = session.search(i, path, run.query, true, host);
      if (outcome.kind == FileOutcome::Kind::Unreadable) {
        failures << u"unreadable "_s + DescribeFailure(outcome.failure);
      } else {
        sink.commit();
      }
    }
  }
  QStringList transcript;
  for (const ResultRow& row : sink.rows) transcript << row.file + u" | "_s + row.value;
  return transcript + failures;
}

// Every file kind a search meets, from a few bytes to several chunks, in every encoding, with files that
// cannot be read and one that a set streams again for each entry.
class SessionDifferential : public ::testing::Test {
 protected:
  testing::TempFiles files;
  QStringList paths;
  QString failing = files.path(u"failing.html"_s);
  QString large = files.path(u"large.html"_s);
  std::shared_ptr<std::atomic<std::size_t>> largestRead = std::make_shared<std::atomic<std::size_t>>(0);

  void SetUp() override {
    const QByteArray page = "<table><tr><td>Hit</td><td>hit</td><TD>HIT</TD></tr></table>\r\nhit the road\n";
    for (int i = 1; i <= 8; ++i) paths << files.write(u"p%1.html"_s.arg(i), page.repeated(i * i * 4));
    paths << files.write(u"empty.html"_s, {});
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar ch : QString::fromUtf16(u"<td>H\u00C9T h\u00E9t hit \u0130T</td>").repeated(3000)) {
      utf16.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
    }
    paths << files.write(u"utf16.html"_s, utf16);
    paths << files.write(u"utf8.html"_s,
                         QString::fromUtf16(u"caf\u00E9 <td>hit</td> ").repeated(5000).toUtf8());
    QByteArray late = QString::fromUtf16(u"caf\u00E9 <td>hit</td> ").repeated(30000).toUtf8();
    paths << files.write(u"late.html"_s, late.append("\xE9 hit"));
    paths << files.write(u"marked.html"_s, QByteArray("\xEF\xBB\xBFhit a\xFF"
                                                      "b hit"));
    paths << files.path(u"missing.html"_s) << failing << large;
    paths << files.write(u"crowded.html"_s, QByteArray("hit<td>").repeated(20000));
    for (int i = 1; i <= 6; ++i) paths << files.write(u"q%1.html"_s.arg(i), page.repeated(i));
  }

  FileOpener opener() const {
    return [failing = failing, large = large,
            largestRead = largestRead](const QString& path) -> std::unique_ptr<ByteSource> {
      if (path == failing)
        return std::make_unique<testing::FailingSource>(QByteArray("hit ").repeated(300000), 4 * 65536);
      if (path == large) return std::make_unique<LargePage>(*largestRead);
      return std::make_unique<FileReader>(path);
    };
  }

  // The transcript with rows taken one at a time, and with rows rendered ahead.
  std::pair<QStringList, QStringList> search(const RunPlan& run, int threads) const {
    return {Transcript<FakeRowSink>(run, threads, opener()),
            Transcript<RenderingSink>(run, threads, opener())};
  }
};

// The rows, their order and the failures of a run on several threads are those of one thread, in every
// mode, with edits of the list and the query between files, a stop, and budgets the rows outgrow.
TEST_F(SessionDifferential, RowsOnSeveralThreadsAreTheOneThreadRowsInEveryCase) {
  const QStringList entries{u"hit"_s, u"<td"_s, u"h\u00E9t"_s, u"omega"_s};
  const auto at = [](int when, std::function<void(RunPlan&)> act) {
    return [=](RunPlan& r, int position) {
      if (position == when) act(r);
    };
  };
  struct Case {
    const char* name;
    SearchQuery query;
    std::function<void(RunPlan&, int)> beforeFile = [](RunPlan&, int) {};
    std::size_t budget = SearchThreads::DefaultAheadBudget;
  };
  const SearchQuery oneExact{false, false, {u"hit"_s}};
  const SearchQuery oneCaseless{false, true, {u"hit"_s}};
  const std::vector<Case> cases = {
      {"one term, exact", oneExact},
      {"one term, ignoring case", oneCaseless},
      {"dotted capital I, ignoring case", {false, true, {u"it"_s}}},
      {"replacement character", {false, false, {u"a\uFFFDb"_s}}},
      {"set, exact", {true, false, entries}},
      {"set, ignoring case", {true, true, entries}},
      {"files reordered", oneCaseless,
       at(3, [](RunPlan& r) { std::reverse(r.files.begin() + 3, r.files.end()); })},
      {"file removed", {true, true, entries}, at(4, [](RunPlan& r) { r.files.removeAt(6); })},
      {"list emptied", oneExact, at(5, [](RunPlan& r) { r.files.clear(); })},
      {"term edited", oneExact, at(3, [](RunPlan& r) { r.query.terms = {u"<TD"_s}; })},
      {"case turned off", oneExact, at(4, [](RunPlan& r) { r.query.ignoreCase = true; })},
      {"set entry edited", {true, true, entries}, at(3, [](RunPlan& r) { r.query.terms[1] = u"road"_s; })},
      {"mode switched", oneExact,
       at(3,
          [&](RunPlan& r) {
            r.query = {true, false, entries};
          })},
      {"stopped", {true, true, entries}, at(9, [](RunPlan& r) { r.stopped = true; })},
      {"one term over the budget", oneCaseless, {}, 64 * 1024},
      {"set over the budget", {true, false, entries}, {}, 64 * 1024},
  };
  for (const Case& c : cases) {
    const RunPlan run{paths, c.query, c.beforeFile, false, c.budget};
    const auto [expected, expectedRendered] = search(run, 1);
    ASSERT_GT(expected.filter(u" | "_s).size(), 0) << c.name;
    EXPECT_TRUE(expectedRendered == expected) << c.name << "\n"
                                              << FirstDifference(expectedRendered, expected);
    for (const int threads : {2, 4}) {
      const auto [threaded, threadedRendered] = search(run, threads);
      EXPECT_TRUE(threaded == expected) << c.name << ", threads " << threads << "\n"
                                        << FirstDifference(threaded, expected);
      EXPECT_TRUE(threadedRendered == expected) << c.name << ", rendered, threads " << threads << "\n"
                                                << FirstDifference(threadedRendered, expected);
    }
  }
  // A set streamed the large page again for each entry, on every thread, instead of holding it whole.
  EXPECT_LT(largestRead->load(), LargePage::Size / 4);
}

}  // namespace
}  // namespace ferrowend
