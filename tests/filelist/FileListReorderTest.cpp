#include "filelist/FileListReorder.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

class FileListReorderTest : public ::testing::Test {
 protected:
  FileListModel list;
  FileListReorder reorder{list};
  ShownEntries allShown{1, 3};

  void SetUp() override { list.append(QStringList{u"a"_s, u"b"_s, u"c"_s}); }

  void pressOn(int position) {
    reorder.buttonDown();
    reorder.entryClicked(position);
  }
};

TEST_F(FileListReorderTest, TheHeldEntryTravelsDownAndBackWithThePointer) {
  pressOn(2);
  EXPECT_EQ(reorder.pointerMoved(3, allShown), (ReorderStep{3, 0}));
  EXPECT_EQ(list.entries(), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
  EXPECT_EQ(reorder.dragItem(), 3);
  EXPECT_EQ(reorder.pointerMoved(3, allShown), ReorderStep{});  // still over itself
  EXPECT_EQ(reorder.pointerMoved(2, allShown), (ReorderStep{2, 0}));
  EXPECT_EQ(list.entries(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
  EXPECT_EQ(reorder.dragItem(), 2);
}

TEST_F(FileListReorderTest, AJumpOverEntriesExchangesOnlyTheTwoEnds) {
  list.append(u"d"_s);
  pressOn(1);
  EXPECT_EQ(reorder.pointerMoved(4, {1, 4}), (ReorderStep{4, 0}));
  EXPECT_EQ(list.entries(), (QStringList{u"d"_s, u"b"_s, u"c"_s, u"a"_s}));
}

TEST_F(FileListReorderTest, NothingMovesWithoutAButtonOverNoEntryOrForEqualTexts) {
  reorder.entryClicked(2);
  EXPECT_EQ(reorder.pointerMoved(3, allShown), ReorderStep{});  // no button held
  reorder.buttonDown();
  EXPECT_EQ(reorder.pointerMoved(0, allShown), ReorderStep{});  // over empty space
  list.append(u"b"_s);
  EXPECT_EQ(reorder.pointerMoved(4, {1, 4}), ReorderStep{});  // the same path
  EXPECT_EQ(list.entries(), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"b"_s}));
  EXPECT_EQ(reorder.dragItem(), 2);
}

TEST_F(FileListReorderTest, TheHeldEntryIsKeptAcrossReleasesAndFollowsRemovalsAboveIt) {
  pressOn(2);
  reorder.buttonUp();
  list.remove(1);
  EXPECT_EQ(reorder.dragItem(), 1);
  reorder.buttonDown();  // pressed on empty space: the entry clicked last is dragged
  EXPECT_EQ(reorder.pointerMoved(2, {1, 2}), (ReorderStep{2, 0}));
  EXPECT_EQ(list.entries(), (QStringList{u"c"_s, u"b"_s}));
}

TEST_F(FileListReorderTest, AfterClearingOrRemovingTheHeldEntryNothingIsExchangedUntilAClick) {
  pressOn(2);
  list.clear();
  list.append(QStringList{u"x"_s, u"y"_s, u"z"_s});
  EXPECT_EQ(reorder.dragItem(), 0);
  EXPECT_EQ(reorder.pointerMoved(1, allShown), ReorderStep{});
  EXPECT_EQ(reorder.pointerMoved(3, allShown), ReorderStep{});
  EXPECT_EQ(list.entries(), (QStringList{u"x"_s, u"y"_s, u"z"_s}));

  reorder.entryClicked(3);
  list.remove(3);
  EXPECT_EQ(reorder.pointerMoved(1, {1, 2}), ReorderStep{});
  reorder.entryClicked(2);
  EXPECT_EQ(reorder.pointerMoved(1, {1, 2}), (ReorderStep{1, 0}));
  EXPECT_EQ(list.entries(), (QStringList{u"y"_s, u"x"_s}));
}

// The zone once counted from the screen's top edge, so it depended on where the window stood.
TEST(ScrollTarget, ScrollZoneCountsFromTheShownEntriesNotTheScreen) {
  const struct {
    int position;
    ShownEntries shown;
    int count;
    int target;
  } cases[] = {
      {5, {5, 8}, 20, 4},                         // over the first shown entry
      {4, {5, 8}, 20, 3},                         // above it
      {1, {1, 4}, 20, 0},                         // nothing before the first entry
      {6, {5, 8}, 20, 0},                         // in between
      {7, {5, 8}, 20, 0},    {8, {5, 8}, 20, 9},  // over the last shown entry
      {9, {5, 8}, 20, 10},                        // below it, the partly shown row
      {20, {17, 20}, 20, 0},                      // nothing after the last entry
      {3, {1, 3}, 3, 0},                          // a short list: every entry shown, nothing to scroll
      {1, {1, 1}, 2, 2},                          // a view of one entry scrolls down
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScrollTarget(c.position, c.shown, c.count), c.target)
        << c.position << " in " << c.shown.first << ".." << c.shown.last << " of " << c.count;
  }
}

TEST_F(FileListReorderTest, AnExchangeInTheZoneAsksToScrollOneEntry) {
  for (int i = 4; i <= 10; ++i) list.append(QString::number(i));
  pressOn(6);
  EXPECT_EQ(reorder.pointerMoved(7, {4, 7}), (ReorderStep{7, 8}));
  EXPECT_EQ(list.entries().mid(5, 2), (QStringList{u"7"_s, u"6"_s}));
  EXPECT_EQ(reorder.pointerMoved(6, {6, 9}), (ReorderStep{6, 5}));
  EXPECT_EQ(list.entries().mid(5, 2), (QStringList{u"6"_s, u"7"_s}));
}

}  // namespace
}  // namespace ferrowend
