/*
 * Checks that the file list model keeps entries in order with duplicates, looks them up by exact
 * text, and refuses removal and clearing while the busy pointer shows; entries are numbered from
 * 1, as entry(3) of three shows.
 */
#include "filelist/FileListModel.h"
#include "filelist/FileListRemoval.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(FileList, KeepsDuplicatesInOrderAndLooksUpExactly) {
  FileListModel list;
  list.append(u"/a.htm"_s);
  list.append({u"/b.htm"_s, u"/a.htm"_s});
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.entry(3), u"/a.htm"_s);
  EXPECT_TRUE(IsInList(list, u"/b.htm"_s));
  EXPECT_FALSE(IsInList(list, u"/A.HTM"_s));
  EXPECT_FALSE(IsInList(FileListModel(), u""_s));
  EXPECT_EQ(list.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u" HTML File(s)"_s);
}

TEST(FileListRemoval, BusyWindowRemovesNothing) {
  FileListModel list;
  list.append({u"a"_s, u"b"_s, u"c"_s});
  // Busy refuses both removal and clearing, so all three entries stay.
  RemoveSelectedEntry(list, 2, Pointer::Busy);
  ClearFileList(list, Pointer::Busy);
  EXPECT_EQ(list.count(), 3);
  // Position 0 names no entry, so nothing is removed.
  RemoveSelectedEntry(list, 0, Pointer::Default);
  EXPECT_EQ(list.count(), 3);
  // The hand pointer does not block: b at position 2 goes, and c moves up into its place.
  RemoveSelectedEntry(list, 2, Pointer::Hand);
  EXPECT_EQ(list.entry(2), u"c"_s);
  ClearFileList(list, Pointer::Default);
  EXPECT_EQ(list.count(), 0);
  RemoveSelectedEntry(list, 1, Pointer::Default);  // an empty list: nothing to remove
}

}  // namespace
}  // namespace ferrowend
