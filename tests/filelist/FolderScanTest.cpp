#include "filelist/FolderScan.h"
#include "platform/PosixFileSystem.h"
#include "platform/SettingsKeys.h"

#include "TempFiles.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeServices.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

#include <tuple>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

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
  EXPECT_EQ(entries(), (QStringList{u"/top/a.html"_s, u"/top/C.HTML"_s, u"/top/x.html"_s, u"/top/A/x.html"_s,
                                    u"/top/B/x.html"_s, u"/top/A/A1/x.html"_s}));
  EXPECT_EQ(insertions, 4);
  EXPECT_TRUE(errors.reports.empty());
}

TEST_F(FolderScanTest, DotFilesAreLeftOutUnlessReadOnly) {
  files.write(u"top/.hidden.html"_s, "x");                  // archive and hidden: 34
  makeReadOnly(files.write(u"top/.readonly.html"_s, "x"));  // 35
  makeReadOnly(files.write(u"top/plain.html"_s, "x"));      // 33
  picker.answer = files.path(u"top"_s);
  AddAllHtmlFilesInFolder(servicesOn(realFileSystem));
  EXPECT_EQ(entries(), (QStringList{u"/top/.readonly.html"_s, u"/top/plain.html"_s}));
}

TEST_F(FolderScanTest, CancellingThePickerChangesNothing) {
  settings.values.insert(QString::fromUtf16(keys::LastFolder), u"/earlier"_s);
  AddAllHtmlFilesInFolder(servicesOn(realFileSystem));
  EXPECT_EQ(picker.asked, (QStringList{u"Please select folder:|/earlier"_s}));
  EXPECT_TRUE(settings.writes.isEmpty());
  EXPECT_TRUE(pointers.isEmpty());
  EXPECT_EQ(list.count(), 0);
}

TEST_F(FolderScanTest, RemembersTheFolderBeforeScanningWithTheBusyPointer) {
  files.write(u"top/sub/a.html"_s, "x");
  picker.answer = files.path(u"top"_s);
  bool checkedDuringScan = false;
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
  AddAllHtmlFilesInFolder(servicesOn(realFileSystem));
  EXPECT_EQ(picker.asked.last(), u"Please select folder:|"_s + picker.answer);
}

TEST_F(FolderScanTest, TheRootFolderGivesSingleSeparators) {
  testing::FakeFileSystem fileSystem;
  fileSystem.addFile(u"/x.html"_s);
  fileSystem.addFile(u"/A/y.html"_s);
  picker.answer = u"/"_s;
  AddAllHtmlFilesInFolder(servicesOn(fileSystem));
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.entry(1), u"/x.html"_s);
  EXPECT_EQ(list.entry(2), u"/A/y.html"_s);
}

TEST_F(FolderScanTest, FailuresAreReportedLineByLineAndThePointerIsReset) {
  testing::FakeFileSystem fileSystem;
  settings.failWrites = true;
  picker.answer = u"/gone"_s;
  AddAllHtmlFilesInFolder(servicesOn(fileSystem));
  ASSERT_EQ(errors.reports.size(), 2u);
  EXPECT_EQ(errors.reports[0].location, FormLocation("PushButton6_Click"));
  EXPECT_EQ(errors.reports[0].line, 106);
  EXPECT_EQ(errors.reports[1].line, 112);
  EXPECT_EQ(pointers, (QList<Pointer>{Pointer::Busy, Pointer::Default}));
}

TEST_F(FolderScanTest, ADroppedFolderAddsEveryFileOfItsTree) {
  for (const QString& name : {u"one/a.txt"_s, u"one/noextension"_s, u"one/~draft.html"_s, u"one/.hidden"_s,
                              u"one/sub/c.html"_s, u"two/b.htm"_s})
    files.write(name, "x");
  const FolderServices services{realFileSystem, errors, [this] { ++yields; }};
  AddDroppedFolder(files.path(u"one"_s), services, list);
  AddDroppedFolder(files.path(u"two"_s), services, list);
  EXPECT_EQ(entries(),
            (QStringList{u"/one/a.txt"_s, u"/one/noextension"_s, u"/one/sub/c.html"_s, u"/two/b.htm"_s}));
}

TEST(ServeAtMostEvery, ServesOnlyOnceTheIntervalHasPassed) {
  int servedAlways = 0;
  int servedHourly = 0;
  const auto always = ServeAtMostEvery(std::chrono::milliseconds(0), [&] { ++servedAlways; });
  const auto hourly = ServeAtMostEvery(std::chrono::hours(1), [&] { ++servedHourly; });
  for (int i = 0; i < 3; ++i) {
    always();
    hourly();
  }
  EXPECT_EQ(servedAlways, 3);
  EXPECT_EQ(servedHourly, 0);
}

// The one real refusal: a folder that its reader may not open. Root may open every folder, so as root the
// scan runs in a helper as the user nobody.
TEST_F(FolderScanTest, AnUnreadableSubfolderIsLeftOutForAnOrdinaryUser) {
  const QString top = files.path(u"top"_s);
  for (const QString& name :
       {u"top/a.txt"_s, u"top/Locked/b.txt"_s, u"top/Locked/deeper/c.txt"_s, u"top/Open/d.txt"_s})
    files.write(name, "x");
  const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
  for (const QString& folder : QStringList{files.root(), top, top + u"/Open"_s})
    QFile::setPermissions(folder, open);
  QFile::setPermissions(top + u"/Locked"_s, {});

  if (::geteuid() != 0) {
    AddDroppedFolder(top, {realFileSystem, errors, [] {}}, list);
    QFile::setPermissions(top + u"/Locked"_s, open);
    EXPECT_EQ(entries(), (QStringList{u"/top/a.txt"_s, u"/top/Open/d.txt"_s}));
    EXPECT_TRUE(errors.reports.empty());
    return;
  }
  const QStringList expected{top + u"/a.txt"_s, top + u"/Open/d.txt"_s};
  const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
  if (setpriv.isEmpty())
    GTEST_SKIP() << "running as root without setpriv: no user for whom a folder is unreadable";
  auto runAsNobody = [&](const QString& folder) {
    QProcess helper;
    helper.start(setpriv, {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s,
                           QStringLiteral(FERROWEND_SCAN_HELPER), folder});
    helper.waitForFinished(30000);
    return std::make_tuple(helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1,
                           helper.readAllStandardOutput(), helper.readAllStandardError());
  };
  const auto [probeCode, probeOut, probeErr] = runAsNobody(top + u"/Open"_s);
  if (probeCode != 0 || probeOut != QFile::encodeName(top + u"/Open/d.txt\n"_s))
    GTEST_SKIP() << "the helper cannot run as nobody here: " << probeErr.toStdString();

  const auto [code, out, err] = runAsNobody(top);
  QFile::setPermissions(top + u"/Locked"_s, open);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(QFile::decodeName(out), expected.join(u'\n') + u'\n');
  EXPECT_TRUE(err.isEmpty()) << err.toStdString();
}

}  // namespace
}  // namespace ferrowend
