/*
 * Drives the folder scan behind adding all HTML files of a chosen folder, and behind dropping a
 * folder, either on the real file system inside a temporary folder or on a fake one. The fixture
 * bundles a scripted picker, fake settings, recorded errors and the list, along with hooks that
 * count yields and record pointer changes; through its yield hook a test can inspect state in the
 * middle of a scan. The last tests run a separate helper program as another user, so that folders
 * can be refused, and skip wherever that cannot be arranged.
 */
#include "filelist/FolderScan.h"
#include "platform/DesignedNames.h"
#include "platform/PosixFileSystem.h"
#include "platform/SettingsKeys.h"

#include "AsAnotherUser.h"
#include "TempFiles.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeServices.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <tuple>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// Returns the scripted answer and records every call, so a test can check both the prompt and the
// starting folder.
class FakePicker : public FolderPicker {
 public:
  QString answer;     // "": the user cancels
  QStringList asked;  // "prompt|start folder" of each showing
  QString BrowseForFolder(const QString& prompt, const QString& startFolder) override {
    asked << prompt + u'|' + startFolder;
    return answer;
  }
};

void makeReadOnly(const QString& path) {
  QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}

class FolderScanTest : public ::testing::Test {
 protected:
  // Wires the fixture's fakes into the services a scan takes; the file system is a parameter, so
  // each test can pick the real one or a fake.
  FolderScanServices servicesOn(FileSystem& fileSystem) {
    return {fileSystem,
            picker,
            settings,
            errors,
            list,
            [this] { yielded(); },
            [this](Pointer p) { pointers << p; }};
  }
  void yielded() {
    ++yields;
    if (onYield) onYield();
  }
  QString lastFolder() const { return settings.values.value(QString::fromUtf16(keys::LastFolder)); }
  // The entries with the temporary folder's part left out, for reading.
  QStringList entries() const {
    QStringList paths;
    // root() carries no trailing separator, which is why the stripped paths keep their leading
    // "/".
    for (const QString& path : list.entries()) paths << path.mid(files.root().size());
    return paths;
  }

  testing::TempFiles files;
  PosixFileSystem realFileSystem;
  FakePicker picker;
  testing::FakeSettingsStore settings;
  testing::RecordingErrors errors;
  FileListModel list;
  QList<Pointer> pointers;
  int yields = 0;
  std::function<void()> onYield;
};

TEST_F(FolderScanTest, AppendsTheHtmlFilesFolderByFolderOneBatchEach) {
  for (const QString& name :
       {u"top/x.html"_s, u"top/a.html"_s, u"top/C.HTML"_s, u"top/b.htm"_s, u"top/~a.html"_s,
        u"top/A/x.html"_s, u"top/A/A1/x.html"_s, u"top/B/x.html"_s, u"top/B/notes.txt"_s})
    files.write(name, "x");
  QDir().mkpath(files.path(u"top/empty"_s));
  int insertions = 0;
  QObject::connect(&list, &FileListModel::rowsInserted, [&] { ++insertions; });
  picker.answer = files.path(u"top"_s);
  AddAllHtmlFilesInFolder(servicesOn(realFileSystem));
  // Each folder's matches are sorted as listed, and folders are taken breadth first: top, then A
  // and B, then A1. b.htm, ~a.html and notes.txt stay out.
  EXPECT_EQ(entries(), (QStringList{u"/top/a.html"_s, u"/top/C.HTML"_s, u"/top/x.html"_s, u"/top/A/x.html"_s,
                                    u"/top/B/x.html"_s, u"/top/A/A1/x.html"_s}));
  // One insertion per folder that has matches (top, A, A1, B); the empty folder adds no batch.
  EXPECT_EQ(insertions, 4);
  EXPECT_TRUE(errors.reports.empty());
}

TEST_F(FolderScanTest, DotFilesAreLeftOutUnlessReadOnly) {
  files.write(u"top/.hidden.html"_s, "x");                  // archive and hidden: 34
  makeReadOnly(files.write(u"top/.readonly.html"_s, "x"));  // 35
  makeReadOnly(files.write(u"top/plain.html"_s, "x"));      // 33
  picker.answer = files.path(u"top"_s);
  AddAllHtmlFilesInFolder(servicesOn(realFileSystem));
  // A dot-file is kept only when it is read-only, and being read-only does not exclude plain.html.
  EXPECT_EQ(entries(), (QStringList{u"/top/.readonly.html"_s, u"/top/plain.html"_s}));
}

TEST_F(FolderScanTest, CancellingThePickerChangesNothing) {
  settings.values.insert(QString::fromUtf16(keys::LastFolder), u"/earlier"_s);
  AddAllHtmlFilesInFolder(servicesOn(realFileSystem));
  // An empty answer means cancel, and the picker still starts from the stored last folder.
  EXPECT_EQ(picker.asked, (QStringList{u"Please select folder:|/earlier"_s}));
  EXPECT_TRUE(settings.writes.isEmpty());
  EXPECT_TRUE(pointers.isEmpty());
  EXPECT_EQ(list.count(), 0);
}

TEST_F(FolderScanTest, RemembersTheFolderBeforeScanningWithTheBusyPointer) {
  files.write(u"top/sub/a.html"_s, "x");
  picker.answer = files.path(u"top"_s);
  bool checkedDuringScan = false;
  // The hook runs inside the scan, so it proves that the folder was saved and the busy pointer set
  // before any folder was served.
  onYield = [&] {
    EXPECT_EQ(lastFolder(), picker.answer);
    EXPECT_EQ(pointers, QList<Pointer>{Pointer::Busy});
    checkedDuringScan = true;
  };
  AddAllHtmlFilesInFolder(servicesOn(realFileSystem));
  EXPECT_TRUE(checkedDuringScan);
  EXPECT_EQ(pointers, (QList<Pointer>{Pointer::Busy, Pointer::Default}));
  EXPECT_EQ(settings.writes, QStringList{u"LastFolder="_s + picker.answer});
  // Two folders, the chosen one and sub: each was served at least once.
  EXPECT_GE(yields, 2);

  onYield = nullptr;
  // The second run opens the picker at the folder remembered by the first.
  AddAllHtmlFilesInFolder(servicesOn(realFileSystem));
  EXPECT_EQ(picker.asked.last(), u"Please select folder:|"_s + picker.answer);
}

TEST_F(FolderScanTest, TheRootFolderGivesSingleSeparators) {
  testing::FakeFileSystem fileSystem;
  fileSystem.addFile(u"/x.html"_s);
  fileSystem.addFile(u"/A/y.html"_s);
  picker.answer = u"/"_s;
  // With "/" chosen, paths are joined without doubling the separator.
  AddAllHtmlFilesInFolder(servicesOn(fileSystem));
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.entry(1), u"/x.html"_s);
  EXPECT_EQ(list.entry(2), u"/A/y.html"_s);
}

TEST_F(FolderScanTest, FailuresAreReportedLineByLineAndThePointerIsReset) {
  testing::FakeFileSystem fileSystem;
  settings.failWrites = true;
  picker.answer = u"/gone"_s;
  // failWrites makes the LastFolder write fail, and the fake file system has no /gone, so two
  // separate reports arrive under the AddFolder location; the pointer still returns to Default.
  AddAllHtmlFilesInFolder(servicesOn(fileSystem));
  ASSERT_EQ(errors.reports.size(), 2u);
  EXPECT_EQ(errors.reports[0].location, WindowLocation(designed::AddFolder));
  EXPECT_EQ(errors.reports[0].line, 106);
  EXPECT_EQ(errors.reports[1].line, 112);
  EXPECT_EQ(pointers, (QList<Pointer>{Pointer::Busy, Pointer::Default}));
}

TEST_F(FolderScanTest, ADroppedFolderAddsEveryFileOfItsTree) {
  for (const QString& name : {u"one/a.txt"_s, u"one/noextension"_s, u"one/~draft.html"_s, u"one/.hidden"_s,
                              u"one/sub/c.html"_s, u"two/b.htm"_s})
    files.write(name, "x");
  const FolderServices services{realFileSystem, errors, [this] { ++yields; }};
  // A drop takes files of any extension, or none, but not names starting with "~" or "."; one
  // FolderServices serves both drops, and the second drop's entries follow the first's.
  AddDroppedFolder(files.path(u"one"_s), services, list);
  AddDroppedFolder(files.path(u"two"_s), services, list);
  EXPECT_EQ(entries(),
            (QStringList{u"/one/a.txt"_s, u"/one/noextension"_s, u"/one/sub/c.html"_s, u"/two/b.htm"_s}));
}

// The helper scans as the user nobody, for whom folders can be refused.
class AsAnotherUserTest : public FolderScanTest {
 protected:
  // find gives nothing when no other user can be taken on. A probe folder is then scanned as that
  // user, and the test skips unless exactly its one file comes back, so any later mismatch points
  // at permissions alone.
  void SetUp() override {
    user = testing::AsAnotherUser::find();
    if (!user) GTEST_SKIP() << "running as root without setpriv: every folder is readable";
    files.write(u"probe/p.txt"_s, "x");
    openUp(u"probe"_s);
    const auto [code, out, err] = scanAsNobody({files.path(u"probe"_s)});
    if (code != 0 || out != files.path(u"probe/p.txt\n"_s))
      GTEST_SKIP() << "the helper cannot run as another user here: " << err.toStdString();
  }

  void openUp(const QString& name) { testing::AsAnotherUser::openUp(files.root(), files.path(name)); }

  // Output is decoded as file names and the error text as UTF-8, matching how the helper prints
  // them.
  std::tuple<int, QString, QString> scanAsNobody(const QStringList& arguments) {
    const auto outcome = user->run(QStringLiteral(FERROWEND_SCAN_HELPER), arguments);
    return {outcome.code, QFile::decodeName(outcome.out), QString::fromUtf8(outcome.err)};
  }

  static constexpr auto Open = testing::AsAnotherUser::Open;
  static constexpr auto ListOnly = testing::AsAnotherUser::ListOnly;
  std::optional<testing::AsAnotherUser> user;
};

TEST_F(AsAnotherUserTest, AnUnreadableSubfolderIsLeftOutWithItsSubtree) {
  for (const QString& name :
       {u"top/a.txt"_s, u"top/Locked/b.txt"_s, u"top/Locked/deeper/c.txt"_s, u"top/Open/d.txt"_s})
    files.write(name, "x");
  openUp(u"top"_s);
  // With no permissions at all, the other user can neither list nor enter Locked, so it and deeper
  // are left out, the exit code stays 0 and nothing is reported.
  QFile::setPermissions(files.path(u"top/Locked"_s), {});
  const auto [code, out, err] = scanAsNobody({files.path(u"top"_s)});
  QFile::setPermissions(files.path(u"top/Locked"_s), Open);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, files.path(u"top/a.txt\n"_s) + files.path(u"top/Open/d.txt\n"_s));
  EXPECT_TRUE(err.isEmpty()) << err.toStdString();
}

// Such a folder's files cannot be opened, so the listing has none; its dot-file once failed the attribute
// read, which ended the scan (the button) or the program (a drop).
TEST_F(AsAnotherUserTest, AFolderThatCanBeListedButNotEnteredNeitherStopsTheScanNorListsItsFiles) {
  for (const QString& name : {u"top/a.html"_s, u"top/B/b.html"_s, u"top/B/.dot.html"_s, u"top/B/sub/s.html"_s,
                              u"top/C/c.html"_s, u"top/C/D/d.html"_s})
    files.write(name, "x");
  openUp(u"top"_s);
  // B can be listed but not entered: none of its files, .dot.html included, and nothing under sub
  // may appear, while C and D are scanned in full.
  QFile::setPermissions(files.path(u"top/B"_s), ListOnly);
  const QString expected =
      files.path(u"top/a.html\n"_s) + files.path(u"top/C/c.html\n"_s) + files.path(u"top/C/D/d.html\n"_s);
  // The same tree is scanned both ways: as the button does ("--html") and as a drop does.
  for (const QStringList& scan : {QStringList{u"--html"_s}, QStringList{}}) {
    const auto [code, out, err] = scanAsNobody(scan + QStringList{files.path(u"top"_s)});
    EXPECT_EQ(code, 0) << scan.join(u' ').toStdString();
    EXPECT_EQ(out, expected) << scan.join(u' ').toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
  }
  QFile::setPermissions(files.path(u"top/B"_s), Open);
}

}  // namespace
}  // namespace ferrowend
