/*
 * Tests the folder-collecting helpers: the bad-name check, file checks and listings on real
 * temporary folders, and GetSubDirectories2016 on both real trees and a FakeFileSystem. The real
 * trees pin breadth-first order, link handling and skipping of badly named folders with their
 * subtrees. The fake trees cover folders that refuse listing, other listing failures being
 * reported, hidden system folders and the root, overlong names, and the yield before each listing.
 */
#include "filelist/AddFolder.h"
#include "platform/DesignedNames.h"
#include "platform/PosixFileSystem.h"

#include "TempFiles.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeServices.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(HasBadNameCharacters, ControlCodesAndTheQuestionMarkAreBadLettersAreNot) {
  const struct {
    QString name;
    bool bad;
  } cases[] = {
      {u"ordinary name.html"_s, false},
      {u"caf\u00E9"_s, false},
      {u"\u20AC"_s, false},
      {u"\u4E2D\u6587"_s, false},
      {u"\U0001F600"_s, false},
      {u"\u00A0nbsp"_s, false},
      {u"tab\there"_s, true},
      {u"what?"_s, true},
      {u"ctl\u0001"_s, true},
      {u"del\u007F"_s, true},
      {u"c1\u0080"_s, true},
      {u"c1\u009F"_s, true},
      {QString(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasBadNameCharacters(c.name), c.bad) << c.name.toStdString();
}

// Real folder trees under a temporary folder, read through the real file system.
class RealFoldersTest : public ::testing::Test {
 protected:
  QString folder(const QString& name) const {
    QDir().mkpath(files.path(name));
    return files.path(name);
  }
  // The collection with the temporary folder's part left out, for reading.
  QStringList scan(const QString& chosen, bool recurse = true) {
    QStringList folders{chosen + u'/'};
    GetSubDirectories2016(folders, recurse, services);
    // Strips the temporary root so expected paths read as "/top/..."; each collected folder ends
    // in a slash.
    for (QString& f : folders) f.remove(0, files.root().size());
    return folders;
  }

  testing::TempFiles files;
  PosixFileSystem fileSystem;
  testing::RecordingErrors errors;
  int yields = 0;
  FolderServices services{fileSystem, errors, [this] { ++yields; }};
};

TEST_F(RealFoldersTest, FileChecks) {
  const QString file = files.write(u"d/a.html"_s, "x");
  const struct {
    QString path;
    bool existingFile;
    bool isFolder;
  } cases[] = {
      {file, true, false},
      {files.path(u"d"_s), false, true},
      {files.path(u"d/"_s), false, true},
      {files.path(u"gone"_s), false, false},
      {QString(), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsExistingFile(fileSystem, c.path), c.existingFile) << c.path.toStdString();
    EXPECT_EQ(IsFolder(fileSystem, c.path), c.isFolder) << c.path.toStdString();
  }
}

TEST_F(RealFoldersTest, ListFilesInFolderKeepsExistingFilesOnly) {
  files.write(u"d/b.html"_s, "x");
  files.write(u"d/A.HTML"_s, "x");
  folder(u"d/folder.html"_s);
  // A link to a missing target and a folder whose name matches the pattern are both left out of
  // the file listing.
  QFile::link(files.path(u"d/gone"_s), files.path(u"d/dangling.html"_s));
  EXPECT_EQ(ListFilesInFolder(fileSystem, files.path(u"d"_s), u"*.html"_s),
            (QStringList{u"A.HTML"_s, u"b.html"_s}));
  // "*.htm" does not match names ending in ".html".
  EXPECT_EQ(ListFilesInFolder(fileSystem, files.path(u"d/"_s), u"*.htm"_s), QStringList());
  EXPECT_THROW(ListFilesInFolder(fileSystem, files.path(u"gone"_s), u"*.*"_s), Failure);
}

TEST_F(RealFoldersTest, CollectsBreadthFirstInListingOrder) {
  folder(u"top/b/b1"_s);
  folder(u"top/A/A2"_s);
  folder(u"top/A/a1/deep"_s);
  EXPECT_EQ(scan(files.path(u"top"_s)),
            (QStringList{u"/top/"_s, u"/top/A/"_s, u"/top/b/"_s, u"/top/A/a1/"_s, u"/top/A/A2/"_s,
                         u"/top/b/b1/"_s, u"/top/A/a1/deep/"_s}));
  // Without recursion only the chosen folder's direct subfolders are added.
  EXPECT_EQ(scan(files.path(u"top"_s), false), (QStringList{u"/top/"_s, u"/top/A/"_s, u"/top/b/"_s}));
  EXPECT_TRUE(errors.reports.empty());
}

TEST_F(RealFoldersTest, SubfoldersWithBadNamesAreSkippedWithTheirSubtree) {
  for (const QString& name : {u"caf\u00E9"_s, u"\u20AC"_s, u"\u4E2D\u6587"_s, u"tab\there"_s, u"what?"_s,
                              u"ctl\u0001"_s, u"c1\u0085"_s})
    folder(u"top/"_s + name + u"/inner"_s);
  // Folders named with a tab, a question mark, U+0001 or U+0085 are missing along with their inner
  // folders, while non-ASCII letters are kept.
  EXPECT_EQ(
      scan(files.path(u"top"_s)),
      (QStringList{u"/top/"_s, u"/top/caf\u00E9/"_s, u"/top/\u20AC/"_s, u"/top/\u4E2D\u6587/"_s,
                   u"/top/caf\u00E9/inner/"_s, u"/top/\u20AC/inner/"_s, u"/top/\u4E2D\u6587/inner/"_s}));
}

TEST_F(RealFoldersTest, LinkedSubfoldersAreNotEnteredSoALinkCycleEnds) {
  folder(u"top/A"_s);
  QFile::link(files.path(u"top"_s), files.path(u"top/A/up"_s));
  QFile::link(files.path(u"top/A"_s), files.path(u"top/sideways"_s));
  // Neither linked subfolder is collected, so the link back up to top cannot loop.
  EXPECT_EQ(scan(files.path(u"top"_s)), (QStringList{u"/top/"_s, u"/top/A/"_s}));
  // A folder the user chose is entered even when it is a link.
  QFile::link(files.path(u"top"_s), files.path(u"chosenLink"_s));
  EXPECT_EQ(scan(files.path(u"chosenLink"_s)), (QStringList{u"/chosenLink/"_s, u"/chosenLink/A/"_s}));
}

// Folders that refuse to be read, hidden system folders and the root, which root's real disk cannot show.
class FakeFoldersTest : public ::testing::Test {
 protected:
  QStringList scan(const QString& chosen) {
    // The chosen path is kept as given, with no slash added.
    QStringList folders{chosen};
    GetSubDirectories2016(folders, true, services);
    return folders;
  }

  testing::FakeFileSystem fileSystem;
  testing::RecordingErrors errors;
  QStringList events;
  FolderServices services{fileSystem, errors, [this] { events << u"yield"_s; }};
};

TEST_F(FakeFoldersTest, FoldersThatCannotBeListedAreDroppedSilently) {
  for (const QString& name : {u"denied"_s, u"vanished"_s, u"open"_s})
    fileSystem.addFolder(u"/t/"_s + name + u"/sub"_s);
  fileSystem.failListing(u"/t/denied"_s, Failure(u"Permission denied"_s, PermissionDeniedNumber));
  fileSystem.failListing(u"/t/vanished/"_s, Failure(u"No such file or directory"_s, PathNotFoundNumber));
  // Folders refused as denied or not found are dropped with their subtrees and raise no report.
  EXPECT_EQ(scan(u"/t/"_s), (QStringList{u"/t/"_s, u"/t/open/"_s, u"/t/open/sub/"_s}));
  EXPECT_TRUE(errors.reports.empty());
}

TEST_F(FakeFoldersTest, OtherFailuresAreReportedAndTheScanGoesOn) {
  fileSystem.addFolder(u"/t/broken/sub"_s);
  fileSystem.addFolder(u"/t/open/sub"_s);
  // An error number other than denied or not found is reported; the folder stays collected but its
  // subfolder is not.
  fileSystem.failListing(u"/t/broken"_s, Failure(u"Input/output error"_s, 57));
  EXPECT_EQ(scan(u"/t/"_s), (QStringList{u"/t/"_s, u"/t/broken/"_s, u"/t/open/"_s, u"/t/open/sub/"_s}));
  ASSERT_EQ(errors.reports.size(), 1u);
  EXPECT_EQ(errors.reports[0],
            (ErrorReport{u"Input/output error"_s, FolderLocation(designed::FolderListing), 108}));
}

TEST_F(FakeFoldersTest, HiddenSystemFoldersAreNotEnteredUnlessRoot) {
  const int hiddenSystem = attributes::Directory | attributes::System | attributes::Hidden;
  fileSystem.addFolder(u"/"_s, hiddenSystem);
  fileSystem.addFolder(u"/sys22"_s, hiddenSystem);
  fileSystem.addFolder(u"/sys22/sub"_s);
  fileSystem.addFolder(u"/link1046"_s, hiddenSystem | attributes::ReparsePoint);
  fileSystem.addFolder(u"/link1046/sub"_s);
  fileSystem.addFolder(u"/hidden18"_s, attributes::Directory | attributes::Hidden);
  fileSystem.addFolder(u"/hidden18/sub"_s);
  // The root is entered despite its hidden-system bits, and results keep the "//" prefix given;
  // hidden-system folders, linked or not, are skipped, while a merely hidden one is entered.
  EXPECT_EQ(scan(u"//"_s), (QStringList{u"//"_s, u"//hidden18/"_s, u"//hidden18/sub/"_s}));
  // A chosen hidden-system folder that is not the root is kept but not entered.
  EXPECT_EQ(scan(u"/sys22/"_s), (QStringList{u"/sys22/"_s}));
}

TEST_F(FakeFoldersTest, NamesOfThePathLimitAreSkipped) {
  // U+00E9 takes two bytes in UTF-8: 2047 × 2 + 1 = 4095 bytes here, 2048 × 2 = 4096 for tooLong,
  // which is skipped.
  const QString longest = QString(2047, u'\u00E9') + u'x';  // 4095 bytes
  const QString tooLong = QString(2048, u'\u00E9');         // 4096 bytes
  fileSystem.addFolder(u"/t/"_s + longest);
  fileSystem.addFolder(u"/t/"_s + tooLong);
  EXPECT_EQ(scan(u"/t/"_s), (QStringList{u"/t/"_s, u"/t/"_s + longest + u'/'}));
}

TEST_F(FakeFoldersTest, YieldsBeforeEveryFolderIsListed) {
  fileSystem.addFolder(u"/t/A/A1"_s);
  fileSystem.addFolder(u"/t/B"_s);
  fileSystem.onListing = [this](const QString& folder) { events << folder; };
  EXPECT_EQ(scan(u"/t/"_s).size(), 4);
  const QStringList listed{u"/t/"_s, u"/t/A/"_s, u"/t/B/"_s, u"/t/A/A1/"_s};
  for (const QString& folder : listed) {
    const qsizetype at = events.indexOf(folder);
    // A position above 0 ensures there is an event before the listing to check.
    ASSERT_GT(at, 0) << folder.toStdString();
    EXPECT_EQ(events[at - 1], u"yield"_s) << folder.toStdString();
  }
  // At least two yields per listed folder, so 8 or more for these four.
  EXPECT_GE(events.count(u"yield"_s), 2 * listed.size());
}

}  // namespace
}  // namespace ferrowend
