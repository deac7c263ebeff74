#include "DragAndDrop.h"
#include "MainWindowFixture.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTest>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// Real mouse input on the file list: press, moves with the button held and release go through the
// window system as a user's would.
class MainWindowReorderTest : public testing::MainWindowFixture {
 protected:
  QWidget* entries() const { return ui().fileListView->viewport(); }
  QStringList order() const { return form->fileList().entries(); }

  QPoint over(int position) const {
    const QRect rect = ui().fileListView->visualRect(form->fileList().index(position - 1, 0));
    return {20, rect.center().y()};
  }
  void press(QPoint at) { QTest::mousePress(entries(), Qt::LeftButton, {}, at); }
  void moveTo(QPoint at) { QTest::mouseMove(entries(), at); }
  void release(QPoint at) { QTest::mouseRelease(entries(), Qt::LeftButton, {}, at); }
  int selected() const {
    const QModelIndexList rows = ui().fileListView->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
  }
  int firstShown() const { return ui().fileListView->verticalScrollBar()->value() + 1; }
  bool listHasOwnPointer() const { return ui().fileListView->testAttribute(Qt::WA_SetCursor); }
};

TEST_F(MainWindowReorderTest, PressingBAndMovingOverCGivesACBWithBSelectedAndBack) {
  start(QCoreApplication::applicationDirPath());
  form->fileList().append(QStringList{u"a"_s, u"b"_s, u"c"_s});
  press(over(2));
  moveTo(over(2) + QPoint(3, 1));
  EXPECT_EQ(order(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
  moveTo(over(3));
  EXPECT_EQ(order(), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
  EXPECT_EQ(selected(), 3);
  moveTo(over(2));
  EXPECT_EQ(order(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
  EXPECT_EQ(selected(), 2);
  release(over(2));
}

TEST_F(MainWindowReorderTest, TheDragPointerShowsFromPressToReleaseAndAClickMovesNothing) {
  start(QCoreApplication::applicationDirPath());
  form->fileList().append(QStringList{u"a"_s, u"b"_s, u"c"_s});
  EXPECT_FALSE(listHasOwnPointer());
  press(over(1));
  ASSERT_TRUE(listHasOwnPointer());
  EXPECT_EQ(ui().fileListView->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(ui().fileListView->cursor().pixmap().toImage(),
            QImage(QCoreApplication::applicationDirPath() + u"/drag.ico"_s));
  release(over(1));
  EXPECT_FALSE(listHasOwnPointer());
  EXPECT_EQ(order(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
  EXPECT_EQ(selected(), 1);
}

TEST_F(MainWindowReorderTest, AMissingOrBrokenDragIconGivesTheMovePointerAndNoReport) {
  files.write(u"drag.ico"_s, "not an icon");
  for (const QString& folder : {QString(), files.root()}) {
    start(folder);
    form->fileList().append(QStringList{u"a"_s, u"b"_s});
    press(over(1));
    EXPECT_EQ(ui().fileListView->cursor().shape(), Qt::DragMoveCursor);
    moveTo(over(2));
    release(over(2));
    EXPECT_EQ(order(), (QStringList{u"b"_s, u"a"_s}));
    EXPECT_TRUE(errors.reports.empty());
  }
}

TEST_F(MainWindowReorderTest, MovingWithoutAButtonOrOverEmptySpaceChangesNothing) {
  start();
  form->fileList().append(QStringList{u"a"_s, u"b"_s, u"c"_s});
  QTest::mouseClick(entries(), Qt::LeftButton, {}, over(1));
  moveTo(over(2));
  moveTo(over(3));
  EXPECT_EQ(order(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
  EXPECT_EQ(selected(), 1);

  const QPoint belowTheLast = over(3) + QPoint(0, ui().fileListView->rowHeight());
  ASSERT_TRUE(entries()->rect().contains(belowTheLast));
  press(over(3));
  moveTo(belowTheLast);
  release(belowTheLast);
  EXPECT_EQ(order(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
}

TEST_F(MainWindowReorderTest, EqualPathsAreNeverExchanged) {
  start();
  form->fileList().append(QStringList{u"/same"_s, u"/other"_s, u"/same"_s});
  press(over(1));
  moveTo(over(3));
  EXPECT_EQ(order(), (QStringList{u"/same"_s, u"/other"_s, u"/same"_s}));
  EXPECT_EQ(selected(), 1);
  moveTo(over(2));  // the path dragged on the way is still the first one
  EXPECT_EQ(order(), (QStringList{u"/other"_s, u"/same"_s, u"/same"_s}));
  release(over(2));
}

TEST_F(MainWindowReorderTest, AfterClearListNothingIsExchangedUntilAnEntryIsClicked) {
  start();
  form->fileList().append(QStringList{u"a"_s, u"b"_s});
  QTest::mouseClick(entries(), Qt::LeftButton, {}, over(2));
  QTest::mouseClick(ui().clearFileList, Qt::LeftButton);
  form->fileList().append(QStringList{u"x"_s, u"y"_s, u"z"_s});

  // A press on empty space below the entries holds the button but clicks no entry.
  const QPoint empty = over(3) + QPoint(0, ui().fileListView->rowHeight());
  ASSERT_TRUE(entries()->rect().contains(empty));
  press(empty);
  moveTo(over(3));
  moveTo(over(1));
  release(over(1));
  EXPECT_EQ(order(), (QStringList{u"x"_s, u"y"_s, u"z"_s}));

  // The entry clicked last stays held across releases, also when the next press is on empty space.
  QTest::mouseClick(entries(), Qt::LeftButton, {}, over(1));
  press(empty);
  moveTo(over(2));
  release(over(2));
  EXPECT_EQ(order(), (QStringList{u"y"_s, u"x"_s, u"z"_s}));
}

// The zone once counted from the screen's top edge: it scrolled always or never, as the window stood.
TEST_F(MainWindowReorderTest, ScrollZoneIsTheFirstAndLastShownEntryOfTheList) {
  start();
  QStringList paths;
  for (int i = 1; i <= 30; ++i) paths << u"/entry%1"_s.arg(i, 2, 10, QChar(u'0'));
  form->fileList().append(paths);
  const int whole = ui().fileListView->wholeRowsShown();
  ASSERT_GE(whole, 3);
  ASSERT_EQ(firstShown(), 1);

  press(over(whole - 1));
  moveTo(over(whole - 1) + QPoint(2, 0));
  EXPECT_EQ(firstShown(), 1);  // not in the zone yet
  const QPoint lastRow = over(whole);
  moveTo(lastRow);
  EXPECT_EQ(firstShown(), 2);
  EXPECT_EQ(order().at(whole - 1), paths.at(whole - 2));
  // The list moved up under a still pointer, so the next small move takes the entry one further.
  moveTo(lastRow + QPoint(2, 0));
  EXPECT_EQ(firstShown(), 3);
  EXPECT_EQ(order().at(whole), paths.at(whole - 2));
  EXPECT_EQ(selected(), whole + 1);

  const QPoint firstRow = over(firstShown());
  moveTo(firstRow);  // a jump up to the first shown entry, which scrolls one up
  EXPECT_EQ(firstShown(), 2);
  EXPECT_EQ(order().at(2), paths.at(whole - 2));
  EXPECT_EQ(selected(), 3);
  release(firstRow);
}

TEST_F(MainWindowReorderTest, FilesDroppedFromOutsideStillLandAfterReordering) {
  start();
  form->fileList().append(QStringList{u"a"_s, u"b"_s});
  press(over(1));
  moveTo(over(2));
  release(over(2));
  const QString dropped = files.write(u"dropped.html"_s, "x");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(dropped)});
  EXPECT_TRUE(testing::DragAndDrop(entries(), data));
  EXPECT_EQ(order(), (QStringList{u"b"_s, u"a"_s, dropped}));
  EXPECT_FALSE(ui().fileListView->dragEnabled());
}

// Moves without a button once never reached either list, so the hand of a button stayed over them.
TEST_F(MainWindowReorderTest, MovesWithoutAButtonOverEitherListResetTheHandUnlessBusy) {
  start();
  for (ReportView* list : {ui().fileListView, ui().resultsTable}) {
    moveOver(ui().addFiles);
    ASSERT_EQ(form->pointer(), Pointer::Hand);
    QTest::mouseMove(list->viewport(), QPoint(30, 30));
    EXPECT_EQ(form->pointer(), Pointer::Default) << list->objectName().toStdString();
  }

  form->fileList().append(files.write(u"a.html"_s, "x"));
  QTest::keyClicks(ui().termBox, u"x"_s);
  Pointer overResults{};
  duringNextYield([&] {
    QTest::mouseMove(ui().resultsTable->viewport(), QPoint(40, 40));
    overResults = form->pointer();
  });
  QTest::mouseClick(ui().startStop, Qt::LeftButton);
  EXPECT_EQ(overResults, Pointer::Busy);
}

}  // namespace
}  // namespace ferrowend
