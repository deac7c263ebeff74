#include "search/SearchSession.h"

#include "TempFiles.h"
#include "fakes/FakeRowSink.h"
#include "fakes/MemorySource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;
using testing::FakeRowSink;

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
    sink.beginFile(paths[i - 1]);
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
    for (std::size_t i = 0; i < got; ++i) into[i] = charAt(offset_ + i);
    offset_ += got;
    return got;
  }
  std::size_t sizeHint() const override { return Size; }
  // "alpha" near the start and "omega" near the end; dots between.
  static char charAt(std::size_t at) {
    static const std::string alpha = "alpha", omega = "omega";
    if (at >= 1000 && at < 1005) return alpha[at - 1000];
    if (at >= Size - 1000 && at < Size - 995) return omega[at - (Size - 1000)];
    return at % 64 == 63 ? '\n' : '.';
  }

 private:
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

}  // namespace
}  // namespace ferrowend
