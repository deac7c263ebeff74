/*
 * Tests a list view of a table model: how rows map to rectangles and back at any scroll position,
 * the header and sideways scrolling, painting, the scroll range as rows come and go, clicks and
 * keys, and a note shown in the header. The fixture pairs the view with a CountingModel that
 * records the lowest and highest row any look-up touched. A test calls forget(), then makes the
 * view act, for instance by grabbing the viewport so it paints, and checks that only the shown
 * rows were asked for. The table tests at the end check the note's placement and wording functions
 * on their own.
 */
#include "app/ReportView.h"
#include "app/ReportViewNotes.h"

#include <QAbstractTableModel>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// Two columns, a check box in the first; remembers the lowest and highest row it was asked about, so a
// view that walks every row shows up.
class CountingModel : public QAbstractTableModel {
 public:
  // Written from const look-ups: recording what was asked changes nothing a view can see.
  mutable int lowestAsked = INT_MAX;
  // Starts above lowestAsked so that "nothing asked" is an empty range; the first note() makes
  // both hold that row.
  mutable int highestAsked = -1;

  // Call this just before the action being measured, after any scrolling or layout, or their
  // look-ups count too.
  void forget() {
    lowestAsked = INT_MAX;
    highestAsked = -1;
  }
  void append(int count) {
    // The last new row is rows_ + count - 1: with 3 rows, append(2) announces rows 3 to 4. count
    // must be at least 1.
    beginInsertRows({}, rows_, rows_ + count - 1);
    rows_ += count;
    endInsertRows();
  }
  // Takes rows off the top, so every later row moves up by count; count must not exceed rows_.
  void removeFirst(int count) {
    beginRemoveRows({}, 0, count - 1);
    rows_ -= count;
    endRemoveRows();
  }
  // A reset rather than a removal, so the view must follow the reset path on its own.
  void clear() {
    beginResetModel();
    rows_ = 0;
    endResetModel();
  }
  // Ticks are kept by row number alone.
  bool ticked(int row) const { return ticked_.contains(row); }

  // Notes the row even when no data is fetched, so a view that builds indexes for every row is
  // caught.
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
    note(row);
    return QAbstractTableModel::index(row, column, parent);
  }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
  QVariant data(const QModelIndex& index, int role) const override {
    note(index.row());
    if (role == Qt::DisplayRole) return u"row %1 column %2"_s.arg(index.row()).arg(index.column());
    if (role == Qt::CheckStateRole && index.column() == 0) {
      return ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
    }
    return {};
  }
  // Only a check state in column 0 is taken; any other value than Qt::Checked unticks. dataChanged
  // names only the role that changed.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::CheckStateRole || index.column() != 0) return false;
    if (value.toInt() == Qt::Checked) {
      ticked_.insert(index.row());
    } else {
      ticked_.remove(index.row());
    }
    Q_EMIT dataChanged(index, index, {role});
    return true;
  }
  // Only column 0 carries a check box, so a click in column 1 must select rather than tick.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    note(index.row());
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return index.column() == 0 ? flags | Qt::ItemIsUserCheckable : flags;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
      return section == 0 ? u"File"_s : u"Value"_s;
    return QAbstractTableModel::headerData(section, orientation, role);
  }

 private:
  // Widens the recorded range to take in row; it never narrows it.
  void note(int row) const {
    lowestAsked = qMin(lowestAsked, row);
    highestAsked = qMax(highestAsked, row);
  }
  int rows_ = 0;
  QSet<int> ticked_;
};

// The model is declared before the view, so the view is destroyed first and never outlives the
// model it shows.
class ReportViewTest : public ::testing::Test {
 protected:
  CountingModel model;
  ReportView view;

  void SetUp() override {
    view.setModel(&model);
    // Two 150-pixel columns in a 400-pixel view leave free room right of the last column, which
    // the header note tests rely on.
    view.header()->resizeSection(0, 150);
    view.header()->resizeSection(1, 150);
    view.resize(400, 300);
    view.show();
    // Viewport sizes and row heights are only settled once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  }
  // Goes around CountingModel::index so that building indexes in a test records nothing.
  QModelIndex at(int row, int column = 0) const { return model.QAbstractTableModel::index(row, column); }
  // Integer division: a 270-pixel viewport with 20-pixel rows shows 13 whole rows.
  int wholeRowsShown() const { return view.viewport()->height() / view.rowHeight(); }
  // The last row any part of which shows, counted from the top row shown.
  int lastRowShownFromTop() const { return (view.viewport()->height() - 1) / view.rowHeight(); }
  // Rectangle containment needs the whole row inside the viewport, not just part of it.
  bool shownWhole(const QModelIndex& index) const {
    return view.viewport()->rect().contains(view.visualRect(index));
  }
};

// The cases cover the first, a middle and the last row under each scroll hint. After each scroll,
// each column's rectangle must hit-test back to its own index.
TEST_F(ReportViewTest, RowsMapToRectsAndBackWhereverTheViewIsScrolled) {
  model.append(1000);
  struct Case {
    int row;
    QAbstractItemView::ScrollHint hint;
  };
  for (const Case& c :
       {Case{0, QAbstractItemView::EnsureVisible}, Case{500, QAbstractItemView::EnsureVisible},
        Case{500, QAbstractItemView::PositionAtTop}, Case{700, QAbstractItemView::PositionAtCenter},
        Case{999, QAbstractItemView::EnsureVisible}, Case{3, QAbstractItemView::PositionAtBottom}}) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " hint " << c.hint);
    view.scrollTo(at(c.row), c.hint);
    for (int column : {0, 1}) {
      const QRect rect = view.visualRect(at(c.row, column));
      EXPECT_TRUE(shownWhole(at(c.row, column)));
      EXPECT_EQ(rect.height(), view.rowHeight());
      EXPECT_EQ(view.indexAt(rect.center()), at(c.row, column));
      // One row height below row 999 there is no row, so the index found there must be invalid.
      EXPECT_EQ(view.indexAt(rect.center() + QPoint(0, view.rowHeight())),
                c.row + 1 < 1000 ? at(c.row + 1, column) : QModelIndex());
    }
  }
  view.scrollTo(at(500), QAbstractItemView::PositionAtTop);
  EXPECT_EQ(view.visualRect(at(500)).top(), 0);
  view.scrollTo(at(999));
  // Scrolling to the last row with the default hint must use the whole scroll range.
  EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
  // At the end the last row sits at the bottom, with less than a row of space below it.
  EXPECT_LT(view.viewport()->height() - 1 - view.visualRect(at(999)).bottom(), view.rowHeight());
}

TEST_F(ReportViewTest, HeaderShowsTheModelsColumnsAndAWideColumnScrollsSideways) {
  model.append(3);
  QHeaderView* header = view.header();
  EXPECT_EQ(header->count(), 2);
  EXPECT_EQ(header->model()->headerData(1, Qt::Horizontal).toString(), u"Value"_s);
  EXPECT_FALSE(header->sectionsClickable());
  EXPECT_FALSE(header->stretchLastSection());
  EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
  // The header sits directly on the viewport, with no gap between them.
  EXPECT_EQ(header->geometry().bottom() + 1, view.viewport()->geometry().top());
  // The 300 pixels of columns fit the viewport, so there is no sideways range.
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);

  header->resizeSection(0, 3 * view.viewport()->width());
  QScrollBar* sideways = view.horizontalScrollBar();
  // Sideways scrolling counts pixels: the range is the header's length less what the viewport
  // shows.
  EXPECT_EQ(sideways->maximum(), header->length() - view.viewport()->width());
  const QRect before = view.visualRect(at(1, 1));
  sideways->setValue(sideways->maximum());
  const QRect after = view.visualRect(at(1, 1));
  // Scrolling to the end shifts every cell left by exactly the scroll value.
  EXPECT_EQ(after.left(), before.left() - sideways->maximum());
  EXPECT_EQ(header->sectionViewportPosition(1), after.left());
  EXPECT_EQ(view.indexAt(after.center()), at(1, 1));
}

TEST_F(ReportViewTest, PaintingDrawsTheShownRowsAndAsksOnlyForThem) {
  model.append(1000);
  for (int top : {0, 500}) {
    view.scrollTo(at(top), QAbstractItemView::PositionAtTop);
    // Forgetting after the scroll leaves only the look-ups made by painting.
    model.forget();
    const QImage image = view.viewport()->grab().toImage();
    EXPECT_EQ(model.lowestAsked, top);
    // The bottom row, though only part of it shows, is painted and so asked for.
    EXPECT_EQ(model.highestAsked, top + lastRowShownFromTop());

    const QRect row = view.visualRect(at(top));
    // Any pixel of the top row that differs from the base colour counts as drawn; more than 20
    // means text or a check box was painted.
    const QRgb background = view.viewport()->palette().color(QPalette::Base).rgb();
    int drawn = 0;
    for (int y = row.top(); y <= row.bottom(); ++y) {
      for (int x = row.left(); x <= row.right(); ++x) drawn += image.pixel(x, y) != background ? 1 : 0;
    }
    EXPECT_GT(drawn, 20) << "row " << top << " looks blank";
  }
}

// 200 inserts of 1000 rows, each handled before the next, must not make the view walk over the
// rows it already had.
TEST_F(ReportViewTest, AppendingManyBatchesAsksOnlyForTheShownRows) {
  model.forget();
  for (int batch = 0; batch < 200; ++batch) {
    model.append(1000);
    QCoreApplication::processEvents();
  }
  view.viewport()->grab();
  EXPECT_EQ(model.lowestAsked, 0);
  EXPECT_EQ(model.highestAsked, lastRowShownFromTop());
  // The vertical range counts rows: 200,000 rows with 13 whole rows shown give a maximum of
  // 199,987.
  EXPECT_EQ(view.verticalScrollBar()->maximum(), 200'000 - wholeRowsShown());

  view.scrollToBottom();
  model.forget();
  view.viewport()->grab();
  // At the bottom, the top row shown is the row count less the whole rows shown, so the last row
  // shows whole.
  EXPECT_EQ(model.lowestAsked, 200'000 - wholeRowsShown());
  EXPECT_EQ(model.highestAsked, 199'999);
}

TEST_F(ReportViewTest, ScrollRangeFollowsRemovalAndReset) {
  model.append(100);
  model.removeFirst(40);
  // 100 appended less 40 removed leave 60 rows.
  EXPECT_EQ(view.verticalScrollBar()->maximum(), 60 - wholeRowsShown());
  view.scrollToBottom();
  model.clear();
  // Lets any queued relayout run before the range is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(view.verticalScrollBar()->value(), 0);
  EXPECT_FALSE(view.indexAt(QPoint(1, 1)).isValid());
}

// Builds the style option for an item with a check box and text, as the model's flags and data
// describe, so the style reports where it puts the box inside the row.
QRect checkIndicator(const ReportView& view, const QModelIndex& index) {
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.rect = view.visualRect(index);
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  option.text = index.data().toString();
  return view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
}

TEST_F(ReportViewTest, ClickOnTheCheckBoxTicksAndClickElsewhereSelectsTheWholeRow) {
  model.append(5);
  const QPoint box = checkIndicator(view, at(2)).center();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box);
  EXPECT_TRUE(model.ticked(2));
  // A second click on the box unticks it.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box);
  EXPECT_FALSE(model.ticked(2));

  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(at(3, 1)).center());
  EXPECT_FALSE(model.ticked(3));
  // selectedRows lists the column 0 index of each fully selected row, so a whole-row selection
  // shows as at(3).
  EXPECT_EQ(view.selectionModel()->selectedRows(), QModelIndexList{at(3)});
  EXPECT_EQ(view.currentIndex().row(), 3);
}

TEST_F(ReportViewTest, KeysMoveTheCurrentRowAndKeepItShown) {
  model.append(1000);
  // Page keys move by the number of whole rows shown.
  const int page = wholeRowsShown();
  struct Case {
    Qt::Key key;
    int from;
    int to;
  };
  for (const Case& c :
       {Case{Qt::Key_Down, 0, 1}, Case{Qt::Key_Up, 1, 0}, Case{Qt::Key_Up, 0, 0},
        Case{Qt::Key_PageDown, 0, page}, Case{Qt::Key_PageUp, 999, 999 - page}, Case{Qt::Key_End, 0, 999},
        Case{Qt::Key_Down, 999, 999}, Case{Qt::Key_Home, 999, 0}}) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " from " << c.from);
    // Each case starts from its own current row, so the cases do not depend on each other.
    view.setCurrentIndex(at(c.from));
    QTest::keyClick(&view, c.key);
    EXPECT_EQ(view.currentIndex(), at(c.to));
    EXPECT_EQ(view.selectionModel()->selectedRows(), QModelIndexList{at(c.to)});
    EXPECT_TRUE(shownWhole(at(c.to)));
  }
}

// The header note follows every way rows come and go, a million rows at a time as cheaply as one.
TEST_F(ReportViewTest, HeaderNoteFollowsAppendRemovalAndReset) {
  // The view asks this function again as the model changes; the test never sets the note by hand.
  view.setHeaderNote([this] { return FileListNote(model.rowCount()); });
  EXPECT_EQ(view.header()->note(), QStringList());
  model.append(1);
  EXPECT_EQ(view.header()->note(), QStringList{u"1 file"_s});
  // 1 + 1,869,999 = 1,870,000 rows, shown with grouped digits.
  model.append(1'869'999);
  EXPECT_EQ(view.header()->note(), QStringList{u"1,870,000 files"_s});
  // 1,870,000 less 1,869,957 leaves 43.
  model.removeFirst(1'869'957);
  EXPECT_EQ(view.header()->note(), QStringList{u"43 files"_s});
  // Room right of the two 150-pixel columns: the note shows there.
  EXPECT_EQ(view.header()->shownNote(), u"43 files"_s);
  // Zero files give no note forms, so nothing is shown.
  model.clear();
  EXPECT_EQ(view.header()->note(), QStringList());
  EXPECT_EQ(view.header()->shownNote(), QString());
  // The captions stay the model's own.
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"Value"_s);
}

TEST_F(ReportViewTest, HeaderNoteTakesTheLongestFormThatFitsOrNone) {
  model.append(3);
  const QString longForm = u"1,870,000 rows in 43 files"_s;
  const QString shortForm = u"1,870,000 rows"_s;
  view.setHeaderNote([&] { return QStringList{longForm, shortForm}; });
  QFont plain = view.header()->font();
  plain.setBold(false);
  const QFontMetrics metrics(plain);
  // Taken as a margin on each side of the note.
  const int margin = metrics.averageCharWidth();
  // What the widget adds around its viewport, so that the resize in freeSpace leaves exactly the
  // given pixels.
  const int frame = view.width() - view.viewport()->width();
  view.header()->resizeSection(1, 60);  // the caption leaves no room inside the column
  // Sizes the view so the viewport is wider than the columns by exactly pixels.
  const auto freeSpace = [&](int pixels) { view.resize(view.header()->length() + pixels + frame, 300); };

  // Text width plus both margins is just enough for the long form; one pixel less falls back to
  // the short form.
  freeSpace(metrics.horizontalAdvance(longForm) + 2 * margin);
  EXPECT_EQ(view.header()->shownNote(), longForm);
  freeSpace(metrics.horizontalAdvance(longForm) + 2 * margin - 1);
  EXPECT_EQ(view.header()->shownNote(), shortForm);
  freeSpace(metrics.horizontalAdvance(shortForm) + 2 * margin - 1);
  EXPECT_EQ(view.header()->shownNote(), QString());
  // A last column wider than the list, scrolled to its end, holds the note before its divider.
  view.header()->resizeSection(1, 2000);
  view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
  EXPECT_EQ(view.header()->shownNote(), longForm);
  view.horizontalScrollBar()->setValue(0);
  // With the first column 2000 wide and no scrolling, the last column lies wholly off screen, so
  // no form has a place.
  view.header()->resizeSection(0, 2000);
  EXPECT_EQ(view.header()->shownNote(), QString());
}

// The room and form widths go in; the place gives the chosen form's index and its left and right
// edges, or is empty when none fits.
struct PlaceCase {
  const char* name;
  HeaderRoom room;
  QList<int> widths;
  NotePlace place;
};

class PlaceHeaderNoteTable : public ::testing::TestWithParam<PlaceCase> {};

// Margin 4. In the first case the right edge is 500 - 4 = 496 and the left edge 496 - 100 = 396,
// which clears the column end at 300 plus the margin.
TEST_P(PlaceHeaderNoteTable, PrefersTheFreeSpaceThenTheLastColumn) {
  EXPECT_EQ(PlaceHeaderNote(GetParam().room, GetParam().widths, 4), GetParam().place);
}

// With the long form of 200 fitting neither right of the column end at 450 nor right of the
// caption end at 300, the 50-wide form takes 396 to 446.
INSTANTIATE_TEST_SUITE_P(
    Rooms, PlaceHeaderNoteTable,
    ::testing::Values(
        PlaceCase{"RightOfTheLastColumn", {500, 300, 200}, {100, 50}, {0, 396, 496}},
        PlaceCase{"InsideTheLastColumnBeforeItsDivider", {500, 450, 200}, {100, 50}, {0, 346, 446}},
        PlaceCase{"ShorterFormWhereTheLongOneFitsNowhere", {500, 450, 300}, {200, 50}, {1, 396, 446}},
        PlaceCase{"LastColumnPastTheEdge", {500, 900, 200}, {100}, {0, 396, 496}},
        PlaceCase{"CaptionLeavesNoRoom", {500, 495, 450}, {100}, {}},
        PlaceCase{"NoColumns", {500, 0, 0}, {100}, {0, 396, 496}}, PlaceCase{"NoForms", {500, 0, 0}, {}, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct CountCase {
  qint64 count;
  const char16_t* text;
};

// 4,294,967,296 lies beyond 32 bits, so counts must be 64-bit.
TEST(CountOf, GroupsDigitsWithCommasAndSaysOneInTheSingular) {
  const CountCase cases[] = {{0, u"0 rows"},
                             {1, u"1 row"},
                             {2, u"2 rows"},
                             {999, u"999 rows"},
                             {1000, u"1,000 rows"},
                             {1'870'000, u"1,870,000 rows"},
                             {4'294'967'296, u"4,294,967,296 rows"}};
  for (const CountCase& c : cases) EXPECT_EQ(CountOf(c.count, u"row", u"rows"), QString::fromUtf16(c.text));
}

// Results give a long form naming files and a short one for when room is tight; an empty list
// gives nothing.
TEST(CountNotes, NameRowsAndFilesAndNothingWhenEmpty) {
  EXPECT_EQ(FileListNote(0), QStringList());
  EXPECT_EQ(FileListNote(1), QStringList{u"1 file"_s});
  EXPECT_EQ(FileListNote(43), QStringList{u"43 files"_s});
  EXPECT_EQ(ResultsNote(0, 0), QStringList());
  EXPECT_EQ(ResultsNote(1, 1), (QStringList{u"1 row in 1 file"_s, u"1 row"_s}));
  EXPECT_EQ(ResultsNote(1'870'000, 43), (QStringList{u"1,870,000 rows in 43 files"_s, u"1,870,000 rows"_s}));
}

}  // namespace
}  // namespace ferrowend
