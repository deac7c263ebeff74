#include "filelist/DropOnFileList.h"

#include "TempFiles.h"
#include "fakes/FakeFileSystem.h"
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

// A dropped folder that could not be read was listed as nothing, and nothing told why. It is listed as
// itself, as a file that cannot be read is, and the search reports it in its turn.
TEST(DropOnFileList, AFolderThatCannotBeReadIsListedAsItself) {
  testing::FakeFileSystem fileSystem;
  fileSystem.addFile(u"/drop/closed/a.html"_s);
  fileSystem.failListing(u"/drop/closed"_s, Failure(u"Permission denied"_s, PermissionDeniedNumber));
  fileSystem.addFile(u"/drop/gone/b.html"_s);
  fileSystem.failListing(u"/drop/gone"_s, Failure(u"No such file or directory"_s, PathNotFoundNumber));
  fileSystem.addFile(u"/drop/open/c.html"_s);
  testing::RecordingErrors errors;
  FileListModel list;
  DropOnFileList({u"/drop/closed"_s, u"/drop/open"_s, u"/drop/gone/"_s}, {fileSystem, errors, [] {}}, list);

  EXPECT_EQ(list.entries(), (QStringList{u"/drop/closed"_s, u"/drop/open/c.html"_s, u"/drop/gone/"_s}));
  EXPECT_TRUE(errors.reports.empty());
}

}  // namespace
}  // namespace ferrowend
