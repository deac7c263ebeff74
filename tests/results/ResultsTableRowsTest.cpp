#include "results/ResultsTableModel.h"
#include "results/ResultsTableRows.h"

#include "RenderedRows.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <climits>
#include <tuple>
#include <vector>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

constexpr int EveryCommit = 0;
constexpr int NeverDue = INT_MAX;

// The window's row sink over a model under Qt's model checker.
class ResultsTableRowsTest : public ::testing::Test {
 protected:
  ResultsTableModel model;
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
  QSignalSpy inserted{&model, &QAbstractItemModel::rowsInserted};
  static constexpr std::string_view Text = "one hit";
  const ChunkView chunk = ChunkView::fromSingleByte(Text);

  void add(ResultsTableRows& rows, int count) {
    for (int i = 0; i < count; ++i) rows.append(chunk, LocateSnippet(chunk.size(), 5, 3));
  }
  // A file searched to its end (or failed part-way, with its rows discarded).
  void file(ResultsTableRows& rows, const QString& path, int count, bool readToEnd = true) {
    rows.beginFile(1, path);
    add(rows, count);
    readToEnd ? rows.commit() : rows.discard();
  }
  QStringList files() const {
    QStringList list;
    for (qsizetype i = 0; i < model.size(); ++i) list << model.file(i);
    return list;
  }
};

// Many files, some without rows and some failed, flushed now and then: the table gets exactly the
// committed files' rows in order, whether each commit is inserted at once or waits for a flush.
TEST_F(ResultsTableRowsTest, EveryCommittedRowArrivesInOrderWhateverTheFrame) {
  for (const int frameMs : {EveryCommit, NeverDue}) {
    ResultsTableRows rows(model, frameMs);
    rows.clear();
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
      const QString path = u"/site/%1.html"_s.arg(i);
      const int count = i % 4;
      const bool readToEnd = i % 7 != 3;
      file(rows, path, count, readToEnd);
      if (readToEnd) expected << QStringList(count, path);
      if (i % 5 == 0) rows.flush();
    }
    rows.flush();
    EXPECT_EQ(rows.pendingRows(), 0) << frameMs;
    EXPECT_EQ(files(), expected) << frameMs;
    EXPECT_EQ(model.value(model.size() - 1), u"one hit..."_s);
  }
}

TEST_F(ResultsTableRowsTest, FilesCommittedWithinAFrameWaitAndGoInTogether) {
  ResultsTableRows rows(model, NeverDue);
  rows.clear();
  file(rows, u"/a.html"_s, 1);  // the run's first rows show at once
  EXPECT_EQ(model.size(), 1);
  file(rows, u"/b.html"_s, 2);
  file(rows, u"/none.html"_s, 0);
  file(rows, u"/c.html"_s, 1);
  EXPECT_EQ(model.size(), 1);
  EXPECT_EQ(rows.pendingRows(), 3);
  EXPECT_EQ(inserted.count(), 1);
  rows.flush();
  EXPECT_EQ(files(), (QStringList{u"/a.html"_s, u"/b.html"_s, u"/b.html"_s, u"/c.html"_s}));
  EXPECT_EQ(inserted.count(), 2);
  rows.flush();
  EXPECT_EQ(inserted.count(), 2);

  // Rows enough to fill many frames do not wait for one.
  file(rows, u"/big.html"_s, int(ResultsTableRows::FlushRows) - 1);
  EXPECT_EQ(model.size(), 4);
  file(rows, u"/d.html"_s, 1);
  EXPECT_EQ(model.size(), 4 + ResultsTableRows::FlushRows);
  EXPECT_EQ(rows.pendingRows(), 0);
  EXPECT_EQ(inserted.count(), 3);
}

// The end of a run (also a stop press inside a run's yield) inserts what waits and frees the spare
// batches; a file still open goes on under its path.
TEST_F(ResultsTableRowsTest, FinishingARunInsertsWhatWaitsAndAnOpenFileGoesOn) {
  ResultsTableRows rows(model, NeverDue);
  rows.clear();
  file(rows, u"/a.html"_s, 1);
  file(rows, u"/b.html"_s, 2);
  rows.beginFile(1, u"/c.html"_s);
  rows.finishRun();
  EXPECT_EQ(model.size(), 3);
  add(rows, 1);
  rows.commit();
  file(rows, u"/d.html"_s, 1);
  rows.finishRun();
  EXPECT_EQ(files(), (QStringList{u"/a.html"_s, u"/b.html"_s, u"/b.html"_s, u"/c.html"_s, u"/d.html"_s}));
}

TEST_F(ResultsTableRowsTest, DiscardingAFailedFileKeepsTheCommittedRowsStillPending) {
  ResultsTableRows rows(model, NeverDue);
  rows.clear();
  file(rows, u"/a.html"_s, 1);
  file(rows, u"/b.html"_s, 2);
  file(rows, u"/failing.html"_s, 3, false);
  rows.flush();
  EXPECT_EQ(files(), (QStringList{u"/a.html"_s, u"/b.html"_s, u"/b.html"_s}));
}

// A clear while a file is open (the results' "Clear List" while the run waits for a file): the table and
// every pending row go, and so do the open file's later rows, as if the clear came after that file; the
// next file's rows come in as usual.
TEST_F(ResultsTableRowsTest, ClearWhileAFileIsOpenNoLongerKeepsTheRestOfItsRows) {
  ResultsTableRows rows(model, NeverDue);
  rows.clear();
  file(rows, u"/a.html"_s, 1);
  file(rows, u"/b.html"_s, 1);
  rows.beginFile(1, u"/c.html"_s);
  add(rows, 2);
  rows.clear();
  EXPECT_EQ(model.size(), 0);
  EXPECT_EQ(rows.pendingRows(), 0);
  add(rows, 1);
  rows.commit();
  file(rows, u"/d.html"_s, 1);
  rows.flush();
  EXPECT_EQ(files(), QStringList{u"/d.html"_s});
}

// A run started while another yields between its beginFile and its rows.
TEST_F(ResultsTableRowsTest, ARunInsideAnotherKeepsEachFilesRowsUnderItsOwnPath) {
  ResultsTableRows rows(model, NeverDue);
  rows.clear();
  rows.beginFile(1, u"/outer.html"_s);
  rows.clear();
  file(rows, u"/inner-1.html"_s, 1);
  file(rows, u"/inner-2.html"_s, 2);
  add(rows, 1);
  rows.commit();
  rows.flush();
  // The inner run's clear came while the outer file was open: it takes that file's rows, those still to
  // come included.
  EXPECT_EQ(files(), (QStringList{u"/inner-1.html"_s, u"/inner-2.html"_s, u"/inner-2.html"_s}));
  file(rows, u"/outer-next.html"_s, 1);
  rows.flush();
  EXPECT_EQ(files().last(), u"/outer-next.html"_s);
}

// Rows searched ahead arrive packed by the sink's renderer, a block at a time, and may follow rows
// appended one by one in the same file (a set's later terms searched at the file's turn). Every row reads
// back with its Value and markers, its path and where its match is drawn.
TEST(ResultsTableRowsPacked, PackedRowsReadBackWholeInEveryTextForm) {
  ResultsTableModel model;
  ResultsTableRows rows(model, NeverDue);
  rows.clear();
  ASSERT_TRUE(rows.renderer());
  std::vector<std::tuple<QString, QString, TextSpan>> expected;
  for (const testing::ChunkForm& form : testing::ChunkForms) {
    const ChunkView chunk = form.chunk();
    const QString path = u"/pages/"_s + QString::number(model.size()) + u".html"_s;
    // A match at every position, so that snippets with and without leading dots, cut at either edge and
    // at half a 4-byte character, all show; and a match too long for its place to be kept.
    std::vector<SnippetRef> snippets;
    for (qsizetype position = 1; position <= chunk.size() - 3; ++position)
      snippets.push_back(LocateSnippet(chunk.size(), position, 4));
    snippets.push_back(LocateSnippet(chunk.size(), 2, chunk.size() - 1));
    const auto expect = [&](const SnippetRef& snippet) {
      const bool kept = snippet.matchLength <= ResultsBatch::MatchFieldLimit;
      const qsizetype dots = snippet.leadingDots ? SnippetDotsSize : 0;
      expected.emplace_back(path, RenderSnippet(chunk, snippet),
                            kept ? TextSpan{dots + snippet.matchStart, snippet.matchLength} : TextSpan{});
    };
    rows.beginFile(1, path);
    rows.append(chunk, snippets.front());
    expect(snippets.front());
    testing::RenderedFeed feed(rows, path);
    for (const SnippetRef& snippet : snippets) {
      feed.add(chunk, snippet);
      expect(snippet);
    }
    feed.handOver(false, true);
    rows.commit();
  }
  rows.finishRun();
  ASSERT_EQ(model.size(), static_cast<qsizetype>(expected.size()));
  for (qsizetype i = 0; i < model.size(); ++i) {
    const auto& [file, value, match] = expected[static_cast<std::size_t>(i)];
    EXPECT_EQ(model.file(i), file) << i;
    EXPECT_EQ(model.value(i), value) << i;
    EXPECT_EQ(model.matchSpan(i), match) << i;
  }
}

}  // namespace
}  // namespace ferrowend
