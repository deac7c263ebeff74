/*
 * Checks how failures during a drop on the file list are handled. One test uses a fake file system
 * whose attribute read fails for a hidden file. The other runs a drop helper as another user over
 * a folder that can be listed but not entered. filesDragged builds the payload as file URLs, and
 * DragAndDrop delivers it to the list's viewport.
 */
#include "AsAnotherUser.h"
#include "DragAndDrop.h"
#include "MainWindowFixture.h"
#include "fakes/FakeFileSystem.h"
#include "platform/DesignedNames.h"

#include <QMimeData>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// The caller owns the returned QMimeData.
QMimeData* filesDragged(const QStringList& paths) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data->setUrls(urls);
  return data;
}

class MainWindowDropTest : public testing::MainWindowFixture {};

// A failure once left the drop handler, and the program ended.
TEST_F(MainWindowDropTest, AFailureInsideADropIsReportedAndTheDropGoesOnWithTheNextPath) {
  // /drop/one holds a.txt and a hidden .dot whose attribute read fails with permission denied.
  // /drop/one is dropped twice.
  testing::FakeFileSystem fake;
  fake.addFile(u"/drop/one/a.txt"_s);
  fake.addFile(u"/drop/one/.dot"_s, attributes::Archive | attributes::Hidden);
  fake.failAttributes(u"/drop/one/.dot"_s, Failure(u"Permission denied"_s, PermissionDeniedNumber));
  fake.addFile(u"/drop/two/b.txt"_s);
  fileSystemInUse = &fake;
  start();
  const std::unique_ptr<QMimeData> data(
      filesDragged({u"/drop/one"_s, u"/drop/loose.txt"_s, u"/drop/two"_s, u"/drop/one"_s}));
  ASSERT_TRUE(testing::DragAndDrop(ui().fileListView->viewport(), *data));

  // Neither of /drop/one's files is added, a.txt included, yet the later paths still come through.
  // Each of the two drops of /drop/one gives the same report.
  EXPECT_EQ(form->fileList().entries(), (QStringList{u"/drop/loose.txt"_s, u"/drop/two/b.txt"_s}));
  const ErrorReport expected{u"Permission denied"_s, WindowLocation(designed::FileList), 102};
  ASSERT_EQ(errors.reports.size(), 2u);
  EXPECT_EQ(errors.reports[0], expected);
  EXPECT_EQ(errors.reports[1], expected);
  EXPECT_EQ(errors.reports[0].text(),
            u"Permission denied\r\nin FerrowendApp2021/08/31.Form1.ListView1_OLEDragDrop at line 102\r\r"
            u"Please email screenshot of this message to support@parvolen.example"_s);
}

// The tree a user drops when another user's folder lets its names be read but not its files: the drop
// once ended the program at that folder's dot-file.
TEST(MainWindowDropAsAnotherUser, AFolderThatCanBeListedButNotEnteredNeitherEndsTheProgramNorIsReported) {
  // find() returns empty when no other user can be run as, and then the test is skipped.
  const auto user = testing::AsAnotherUser::find();
  if (!user) GTEST_SKIP() << "running as root without setpriv: every folder is readable";
  testing::TempFiles files;
  for (const QString& name : {u"tree/a.html"_s, u"tree/Closed/b.html"_s, u"tree/Closed/.dot"_s,
                              u"tree/Closed/inner/c.txt"_s, u"tree/Later/d.css"_s, u"loose.txt"_s})
    files.write(name, "x");
  testing::AsAnotherUser::openUp(files.root(), files.path(u"tree"_s));
  // ListOnly lets the other user read Closed's names but not enter it. The helper prints one
  // "entry <path>" line per file it adds.
  QFile::setPermissions(files.path(u"tree/Closed"_s), testing::AsAnotherUser::ListOnly);

  const auto outcome =
      user->run(QStringLiteral(FERROWEND_DROP_HELPER), {files.path(u"tree"_s), files.path(u"loose.txt"_s)});
  QFile::setPermissions(files.path(u"tree/Closed"_s), testing::AsAnotherUser::Open);
  EXPECT_EQ(outcome.code, 0) << outcome.err.toStdString();
  // Only a.html, Later/d.css and loose.txt appear, in drop order. All of Closed, its inner folder
  // included, is left out without a report, and exit code 0 shows that the helper ran to its end.
  EXPECT_EQ(QFile::decodeName(outcome.out), u"entry "_s + files.path(u"tree/a.html"_s) + u"\nentry "_s +
                                                files.path(u"tree/Later/d.css"_s) + u"\nentry "_s +
                                                files.path(u"loose.txt"_s) + u'\n');
}

}  // namespace
}  // namespace ferrowend
