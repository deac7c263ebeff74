/*
 * Tests how a results row's Value cell shows its snippet. FitSnippetRuns lays text, bold match and
 * mark runs into a cell width so the match stays visible. SnippetToolTip renders the path and
 * value as escaped rich text with the match bold, and SnippetDelegate paints the rows of a real
 * ReportView. Widths come from countedWidth, so each case's positions can be counted by hand.
 */
#include "app/ReportView.h"
#include "app/ReportViewSnippets.h"
#include "results/ResultsTableModel.h"

#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// The one-character run that FitSnippetRuns puts where it cut text away.
const QString Ellipsis = QString(QChar(EllipsisMark));

// Every character one unit wide, a bold one two: widths a test can count.
qreal countedWidth(QStringView text, bool bold) {
  return qreal(text.size() * (bold ? 2 : 1));
}

// A DisplayRun holds the text, whether it is bold, and a third flag that is set for the ellipsis
// and the return marks.
DisplayRun text(const QString& s) {
  return {s, false, false};
}
DisplayRun bold(const QString& s) {
  return {s, true, false};
}
DisplayRun ellipsis() {
  return {Ellipsis, false, true};
}

// One table row: the input runs, the cell width, and the runs expected with their left positions.
struct FitCase {
  const char* name;
  QList<DisplayRun> runs;
  qreal width;
  QList<PlacedRun> placed;
};

class FitSnippetRunsTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitSnippetRunsTable, KeepsTheMatchInSight) {
  EXPECT_EQ(FitSnippetRuns(GetParam().runs, GetParam().width, countedWidth), GetParam().placed);
}

// In CutAtTheRightAfterTheMatch the bold "XY" takes 4 of 8 units and one unit is kept for the
// ellipsis, so "abc" fills 4 to 7 and the ellipsis sits at 7.
INSTANTIATE_TEST_SUITE_P(
    Widths, FitSnippetRunsTable,
    ::testing::Values(
        FitCase{"AllFit",
                {text(u"abc"_s), bold(u"NAME"_s), text(u"def"_s)},
                14,
                {{text(u"abc"_s), 0}, {bold(u"NAME"_s), 3}, {text(u"def"_s), 11}}},
        FitCase{"CutAtTheRightAfterTheMatch",
                {bold(u"XY"_s), text(u"abcdefgh"_s)},
                8,
                {{bold(u"XY"_s), 0}, {text(u"abc"_s), 4}, {ellipsis(), 7}}},
        FitCase{"MatchAtTheEndPullsTheLineLeft",
                {text(u"abcdefghij"_s), bold(u"XY"_s)},
                8,
                {{ellipsis(), 0}, {text(u"hij"_s), 1}, {bold(u"XY"_s), 4}}},
        FitCase{"MatchInTheMiddleCutBothSides",
                {text(u"abcdefghij"_s), bold(u"XY"_s), text(u"klmnop"_s)},
                10,
                {{ellipsis(), 0}, {text(u"ghij"_s), 1}, {bold(u"XY"_s), 5}, {ellipsis(), 9}}},
        FitCase{"MatchWiderThanTheCellShowsItsStart",
                {text(u"ab"_s), bold(u"WXYZ"_s)},
                5,
                {{ellipsis(), 0}, {bold(u"W"_s), 1}, {ellipsis(), 3}}},
        FitCase{"NoMatchCutsAtTheRight", {text(u"abcdef"_s)}, 4, {{text(u"abc"_s), 0}, {ellipsis(), 3}}},
        FitCase{"MarksAreCutLikeText",
                {text(u"a"_s), DisplayRun{u"\u21B5\u21B5"_s, false, true}, bold(u"b"_s)},
                4,
                {{ellipsis(), 0}, {DisplayRun{u"\u21B5"_s, false, true}, 1}, {bold(u"b"_s), 2}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(FitSnippetRuns, SurrogatePairsAreNeverSplit) {
  const QString emoji = u"\U0001F600\U0001F600\U0001F600"_s;
  // Each emoji is two UTF-16 units and so two counted units. One emoji plus the ellipsis fills 3
  // of 4, a second emoji would need 5, and half a pair is never taken.
  const QList<PlacedRun> placed = FitSnippetRuns({text(emoji)}, 4, countedWidth);
  ASSERT_EQ(placed.size(), 2);
  EXPECT_EQ(placed[0].run.text, u"\U0001F600"_s);
  EXPECT_EQ(placed[1].run, ellipsis());
}

// The tooltip is rich text so the match can be bold; a page's own tags must show as text.
TEST(SnippetToolTip, ShowsPathAndValueAsTextWithTheirLineBreaksAndTheMatchBold) {
  const QString value = u"...me</h1>\r\n<p>a &amp; name\tx\r<b>..."_s;
  // {23, 4} marks "name" in the value, counted from its first character.
  const QString tip = SnippetToolTip(u"/site/<b>&.html"_s, value, {23, 4});
  EXPECT_TRUE(Qt::mightBeRichText(tip));
  QTextDocument document;
  document.setHtml(tip);
  QString shown = document.toPlainText();
  // QTextDocument returns a line break as LineSeparator; mapping it back lets the CR LF and the
  // lone CR each compare as one '\n'.
  shown.replace(QChar::LineSeparator, u'\n');
  EXPECT_EQ(shown, u"/site/<b>&.html\n...me</h1>\n<p>a &amp; name\tx\n<b>..."_s);

  QStringList boldTexts;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      if (fragment.fragment().charFormat().fontWeight() >= QFont::Bold)
        boldTexts << fragment.fragment().text();
    }
  }
  EXPECT_EQ(boldTexts, QStringList{u"name"_s});
}

TEST(SnippetToolTip, CrLfHalfInsideTheMatchIsOneLineBreak) {
  QTextDocument document;
  // The span {2, 2} starts at the '\n' of the CR LF, so the match's start splits the pair.
  document.setHtml(SnippetToolTip(u"f"_s, u"a\r\nb"_s, {2, 2}));
  QString shown = document.toPlainText();
  shown.replace(QChar::LineSeparator, u'\n');
  EXPECT_EQ(shown, u"f\na\nb"_s);
}

// Exposes the options the delegate paints with.
class OpenDelegate : public SnippetDelegate {
 public:
  using SnippetDelegate::initStyleOption;
  using SnippetDelegate::SnippetDelegate;
};

class SnippetDelegateTest : public ::testing::Test {
 protected:
  ResultsTableModel model;
  ReportView view;
  // Parented to the view, the delegate is deleted with it; it is created after the view because
  // members are built in declaration order.
  OpenDelegate* delegate = new OpenDelegate(&view);

  void SetUp() override {
    view.setItemDelegate(delegate);
    view.setModel(&model);
    view.header()->resizeSection(0, 150);
    view.header()->resizeSection(1, 250);
    view.resize(440, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  }
  void addRows() {
    // Row 0 gets a match span located in this page; row 1 is a plain row that knows no match.
    const std::string_view page = "<h1>Name</h1>\r\n<p>the name</p>";
    const ChunkView chunk = ChunkView::fromSingleByte(page);
    ResultsBatch batch;
    batch.add(u"/home/user/site/deep/folder/index.html"_s, chunk, LocateSnippet(chunk.size(), 23, 4));
    batch.add(ResultRow{u"/home/user/site/b.html"_s, u"no match known"_s});
    model.append(std::move(batch));
  }
  // How many pixels of the match's background a row's Value cell shows.
  int matchPixels(int row) {
    // Counts pixels of the match's background colour across the Value cell of the grabbed
    // viewport.
    const QImage image = view.viewport()->grab().toImage();
    const QRect cell = view.visualRect(model.index(row, 1));
    int count = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
      for (int x = cell.left(); x <= cell.right(); ++x) {
        if (image.pixelColor(x, y) == QColor(255, 226, 120)) ++count;
      }
    }
    return count;
  }
};

TEST_F(SnippetDelegateTest, PathsElideInTheirMiddleSoTheNameStays) {
  addRows();
  QStyleOptionViewItem option;
  delegate->initStyleOption(&option, model.index(0, 0));
  EXPECT_EQ(option.textElideMode, Qt::ElideMiddle);
  EXPECT_EQ(option.text, u"/home/user/site/deep/folder/index.html"_s);
}

TEST_F(SnippetDelegateTest, OnlyARowThatKnowsItsMatchShowsIt) {
  addRows();
  EXPECT_GT(matchPixels(0), 20);
  EXPECT_EQ(matchPixels(1), 0);
  // The drawing leaves the stored Value as found.
  EXPECT_EQ(model.value(0), u"...e</h1>\r\n<p>the name</p>..."_s);
}

TEST_F(SnippetDelegateTest, TheMatchStaysInSightInANarrowColumn) {
  addRows();
  // At 60 pixels the Value cell cannot hold the whole snippet, yet the match's background must
  // still show.
  view.header()->resizeSection(1, 60);
  EXPECT_GT(matchPixels(0), 20);
}

TEST_F(SnippetDelegateTest, RowTooltipShowsTheWholePathAndValue) {
  addRows();
  for (int column : {0, 1}) {
    const QRect cell = view.visualRect(model.index(0, column));
    // The tool-tip event is sent to the viewport at each cell's centre, and both columns must give
    // the same tip.
    QHelpEvent help(QEvent::ToolTip, cell.center(), view.viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(view.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), SnippetToolTip(model.file(0), model.value(0), model.matchSpan(0))) << column;
    QToolTip::hideText();
  }
}

}  // namespace
}  // namespace ferrowend
