/*
 * Drives search runs of the window through real clicks and key presses over fakes. SetUp starts
 * the window with no program folder, and addFiles writes f1.html to fN.html with the same text. A
 * run yields to the event loop between files and the Start click returns only when the run ends.
 * Tests therefore read or change state mid-run with duringNextYield and check the outcome after
 * the click.
 */
#include "MainWindowFixture.h"
#include "app/ReportViewSnippets.h"

#include <QTest>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

class MainWindowSearchTest : public testing::MainWindowFixture {
 protected:
  void SetUp() override { start(); }
  void addFiles(int count, const QByteArray& text) {
    for (int i = 1; i <= count; ++i) form->fileList().append(files.write(u"f%1.html"_s.arg(i), text));
  }
};

TEST_F(MainWindowSearchTest, SearchShowsProgressThenDoneAndTheRows) {
  // Each file holds two "<td" matches, so three files give six rows, with f1's rows first and f3's
  // last.
  addFiles(3, "<td>a</td><td>b</td>");
  QTest::keyClicks(ui().termBox, u"<td"_s);
  QString progressText;
  int progressValue = -1;
  Pointer pointerDuringRun = Pointer::Default;
  duringNextYield([&] {
    progressText = ui().progressBar->format();
    progressValue = ui().progressBar->value();
    pointerDuringRun = form->pointer();
    EXPECT_EQ(ui().startStop->text(), u"Stop Searching"_s);
  });
  QTest::mouseClick(ui().startStop, Qt::LeftButton);

  EXPECT_EQ(progressText, u"Processing: f1.html"_s);
  // At the first yield, while f1 is read, the bar value is 3333 and the pointer is Busy.
  EXPECT_EQ(progressValue, 3333);
  EXPECT_EQ(pointerDuringRun, Pointer::Busy);
  EXPECT_EQ(messages.shown, QStringList{u"Done."_s});
  ASSERT_EQ(form->results().size(), 6);
  EXPECT_EQ(form->results().row(0), (ResultRow{form->fileList().entry(1), u"<td>a</td><td>b</td>..."_s}));
  EXPECT_EQ(form->results().file(5), form->fileList().entry(3));
  EXPECT_FALSE(form->results().ticked(0));
  EXPECT_EQ(ui().resultsTable->model()->rowCount(), 6);
  EXPECT_EQ(ui().startStop->text(), u"Start Searching"_s);
  EXPECT_EQ(ui().progressBar->format(), u"Progress Bar"_s);
  EXPECT_EQ(ui().progressBar->value(), 0);
  EXPECT_EQ(form->pointer(), Pointer::Default);
}

TEST_F(MainWindowSearchTest, StopDuringARunResetsAtOnceAndKeepsTheCurrentFilesRows) {
  addFiles(3, "x");
  QTest::keyClicks(ui().termBox, u"x"_s);
  QString captionRightAfterStop;
  QString barRightAfterStop;
  // Stop pressed at the first yield resets the caption and bar within the same handler. The run
  // ends with only f1's one row and without the Done message.
  duringNextYield([&] {
    QTest::mouseClick(ui().startStop, Qt::LeftButton);
    captionRightAfterStop = ui().startStop->text();
    barRightAfterStop = ui().progressBar->format();
  });
  QTest::mouseClick(ui().startStop, Qt::LeftButton);

  EXPECT_EQ(captionRightAfterStop, u"Start Searching"_s);
  EXPECT_EQ(barRightAfterStop, u"Progress Bar"_s);
  EXPECT_TRUE(messages.shown.isEmpty());
  ASSERT_EQ(form->results().size(), 1);
  EXPECT_EQ(form->results().file(0), form->fileList().entry(1));
}

TEST_F(MainWindowSearchTest, RemovalWaitsWhileBusyButTheResultsClearAtOnce) {
  addFiles(3, "x");
  QTest::keyClicks(ui().termBox, u"x"_s);
  // Index row 1 is the second entry. Delete, double-click removal and Clear List are all ignored
  // while busy, so all three entries remain.
  ui().fileListView->setCurrentIndex(form->fileList().index(1, 0));
  duringNextYield([&] {
    QTest::keyClick(ui().fileListView, Qt::Key_Delete);
    form->fileListDoubleClicked();
    QTest::mouseClick(ui().clearFileList, Qt::LeftButton);
    QTest::mouseClick(ui().clearResults, Qt::LeftButton);
  });
  QTest::mouseClick(ui().startStop, Qt::LeftButton);
  EXPECT_EQ(form->fileList().count(), 3);
  // The results were cleared during the first file; that file's rows came in after.
  EXPECT_EQ(form->results().size(), 3);
}

TEST_F(MainWindowSearchTest, DeleteDoubleClickAndClearListWhenIdle) {
  form->fileList().append({u"a"_s, u"b"_s, u"c"_s, u"d"_s});
  // Entries are 1-based in entry() but 0-based in index(). Delete on "b" leaves "c" second, and
  // the double-click on the third row removes "d", leaving a and c.
  QTest::keyClick(ui().fileListView, Qt::Key_Delete);  // nothing selected
  EXPECT_EQ(form->fileList().count(), 4);

  ui().fileListView->setCurrentIndex(form->fileList().index(1, 0));
  QTest::keyClick(ui().fileListView, Qt::Key_Delete);
  EXPECT_EQ(form->fileList().entry(2), u"c"_s);

  const QRect row = ui().fileListView->visualRect(form->fileList().index(2, 0));
  QTest::mouseClick(ui().fileListView->viewport(), Qt::LeftButton, {}, row.center());
  QTest::mouseDClick(ui().fileListView->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(form->fileList().count(), 2);
  EXPECT_EQ(form->fileList().entry(2), u"c"_s);

  form->results().append([] {
    ResultsBatch batch;
    batch.add(ResultRow{u"a"_s, u"v"_s});
    return batch;
  }());
  // Clearing the file list leaves the results and the column caption as they were.
  QTest::mouseClick(ui().clearFileList, Qt::LeftButton);
  EXPECT_EQ(form->fileList().count(), 0);
  EXPECT_EQ(form->results().size(), 1);
  EXPECT_EQ(ui().fileListView->model()->headerData(0, Qt::Horizontal).toString(), u" HTML File(s)"_s);
  QTest::mouseClick(ui().clearResults, Qt::LeftButton);
  EXPECT_EQ(form->results().size(), 0);
}

TEST_F(MainWindowSearchTest, PointerFeedbackOverButtonsFramesAndTheStopButton) {
  moveOver(ui().addFiles);
  EXPECT_EQ(form->pointer(), Pointer::Hand);
  moveOver(ui().searchOptionsFrame);
  EXPECT_EQ(form->pointer(), Pointer::Default);

  addFiles(1, "x");
  QTest::keyClicks(ui().termBox, u"x"_s);
  Pointer overClearList{};
  Pointer overStop{};
  duringNextYield([&] {
    // During a run the pointer shows Busy over Clear List but Hand over the Stop button, which
    // still responds. After the run it returns to Default.
    moveOver(ui().clearFileList);
    overClearList = form->pointer();
    moveOver(ui().startStop);
    overStop = form->pointer();
  });
  QTest::mouseClick(ui().startStop, Qt::LeftButton);
  EXPECT_EQ(overClearList, Pointer::Busy);
  EXPECT_EQ(overStop, Pointer::Hand);
  EXPECT_EQ(form->pointer(), Pointer::Default);
}

TEST_F(MainWindowSearchTest, ChecksOfTheRunShowTheirMessages) {
  // The empty-term check comes before the no-files check, so the second click still reports the
  // missing term although a file was added.
  QTest::mouseClick(ui().startStop, Qt::LeftButton);
  addFiles(1, "x");
  QTest::mouseClick(ui().startStop, Qt::LeftButton);
  EXPECT_EQ(messages.shown,
            (QStringList{u"You forgot to input search text"_s, u"You forgot to input search text"_s}));
  form->fileList().clear();
  QTest::keyClicks(ui().termBox, u"x"_s);
  QTest::mouseClick(ui().startStop, Qt::LeftButton);
  EXPECT_EQ(messages.shown.last(), u"No files added."_s);
}

// Closing the window in the middle of a run ends the program there and then, with success.
TEST_F(MainWindowSearchTest, ClosingTheWindowDuringARunEndsTheProgramAtOnce) {
  // The threadsafe style makes the child re-run the test binary up to this test instead of
  // forking. Inside, exit code 3 marks a run that went on to its end. Exit code 0 proves the close
  // ended the program during the run.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  addFiles(3, "x");
  QTest::keyClicks(ui().termBox, u"x"_s);
  EXPECT_EXIT(
      {
        duringNextYield([&] { form->close(); });
        QTest::mouseClick(ui().startStop, Qt::LeftButton);
        std::exit(3);  // the run went on to its end
      },
      ::testing::ExitedWithCode(0), "");
}

// The counts sit in the headers beside the captions, follow the lists during a run too, and change no
// caption or stored text.
TEST_F(MainWindowSearchTest, HeadersCountFilesAndRowsAsTheListsChange) {
  // The term "name" matches both "Name" and "name", giving two rows in each of the two files and
  // none in none.html. One rowsInserted per matching file gives two notes during the run.
  // Afterwards the header holds two notes and shows the first.
  addFiles(2, "<h1>Name</h1>\r\n<p>the name</p>");
  form->fileList().append(files.write(u"none.html"_s, "nothing"));
  EXPECT_EQ(ui().fileListView->header()->note(), QStringList{u"3 files"_s});
  EXPECT_EQ(ui().resultsTable->header()->note(), QStringList());
  QTest::keyClicks(ui().termBox, u"name"_s);
  QStringList duringRun;
  QObject::connect(&form->results(), &QAbstractItemModel::rowsInserted, form.get(),
                   [&] { duringRun << ui().resultsTable->header()->note().value(0); });
  QTest::mouseClick(ui().startStop, Qt::LeftButton);

  EXPECT_EQ(duringRun, (QStringList{u"2 rows in 1 file"_s, u"4 rows in 2 files"_s}));
  EXPECT_EQ(ui().resultsTable->header()->note(), (QStringList{u"4 rows in 2 files"_s, u"4 rows"_s}));
  EXPECT_EQ(ui().resultsTable->header()->shownNote(), u"4 rows in 2 files"_s);
  EXPECT_EQ(ui().fileListView->header()->shownNote(), u"3 files"_s);
  EXPECT_EQ(ui().fileListView->model()->headerData(0, Qt::Horizontal).toString(), u" HTML File(s)"_s);
  EXPECT_EQ(ui().resultsTable->model()->headerData(1, Qt::Horizontal).toString(), u"Value"_s);
  EXPECT_EQ(form->results().value(1), u"...e</h1>\r\n<p>the name</p>..."_s);
  EXPECT_NE(dynamic_cast<SnippetDelegate*>(ui().resultsTable->itemDelegate()), nullptr);

  QTest::mouseClick(ui().clearResults, Qt::LeftButton);
  EXPECT_EQ(ui().resultsTable->header()->note(), QStringList());
  QTest::mouseClick(ui().clearFileList, Qt::LeftButton);
  EXPECT_EQ(ui().fileListView->header()->note(), QStringList());
}

// The window's run on files that are no regular files: each is reported by path at line 142, and the
// run goes on to the next file.
TEST_F(MainWindowSearchTest, SpecialFilesAreReportedByPathAndTheRunGoesOn) {
  // /dev/zero and the temporary folder are no regular files, so each gets a report naming its path
  // and reason. The run continues, f1.html gives the only row, and Done is still shown.
  form->fileList().append(u"/dev/zero"_s);
  form->fileList().append(files.root());
  addFiles(1, "x");
  QTest::keyClicks(ui().termBox, u"x"_s);
  QTest::mouseClick(ui().startStop, Qt::LeftButton);
  ASSERT_EQ(errors.reports.size(), 2u);
  EXPECT_EQ(errors.reports[0].description, u"/dev/zero: Not a regular file"_s);
  EXPECT_EQ(errors.reports[1].description, files.root() + u": Is a directory"_s);
  EXPECT_EQ(errors.reports[1].line, 142);
  EXPECT_EQ(form->results().size(), 1);
  EXPECT_EQ(messages.shown, QStringList{u"Done."_s});
}

}  // namespace
}  // namespace ferrowend
