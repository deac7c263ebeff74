#include "filelist/DropOnFileList.h"

#include "TempFiles.h"
#include "fakes/FakeServices.h"
#include "platform/PosixFileSystem.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(DropOnFileList, FilesAsDroppedAndFoldersWithEveryFileOfTheirTree) {
  testing::TempFiles files;
  const QString note = files.write(u"loose/note.txt"_s, "x");
  files.write(u"one/a.html"_s, "x");
  files.write(u"one/b.txt"_s, "x");
  files.write(u"one/~draft.html"_s, "x");
  files.write(u"one/.hidden"_s, "x");
  files.write(u"one/sub/c.HTM"_s, "x");
  files.write(u"two/d"_s, "x");
  PosixFileSystem fileSystem;
  testing::RecordingErrors errors;
  int yields = 0;
  FileListModel list;
  DropOnFileList({note, files.path(u"one"_s), files.path(u"two"_s), u"/no/such/thing"_s},
                 {fileSystem, errors, [&] { ++yields; }}, list);

  EXPECT_EQ(list.entries(),
            (QStringList{note, files.path(u"one/a.html"_s), files.path(u"one/b.txt"_s),
                         files.path(u"one/sub/c.HTM"_s), files.path(u"two/d"_s), u"/no/such/thing"_s}));
  EXPECT_TRUE(errors.reports.empty());
  EXPECT_GT(yields, 0);
}

}  // namespace
}  // namespace ferrowend
