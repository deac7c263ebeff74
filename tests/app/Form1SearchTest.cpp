/*
 * Drives Form1's search run through the fixture: tests put files in the file list, type a term
 * into Text1 and click button 7, whose caption switches between "Start Searching" and "Stop
 * Searching". The callback given to duringNextYield runs while the run is in progress, during the
 * first file and before that file's rows arrive. That lets a test read or change the window in
 * mid-run, then check the outcome once the click returns. Results land in form->results(), whose
 * rows are compared with the file list entries. The fixture captures the messages, error reports
 * and pointer changes.
 */
#include "Form1Fixture.h"
#include "app/ReportViewSnippets.h"

#include <QTest>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

class Form1SearchTest : public testing::Form1Fixture {
 protected:
  void SetUp() override { start(); }
  // Writes f1.html to fN.html with the same text and appends each returned path, so
  // fileList().entry(k), counted from 1, is fK.html.
  void addFiles(int count, const QByteArray& text) {
    for (int i = 1; i <= count; ++i) form->fileList().append(files.write(u"f%1.html"_s.arg(i), text));
  }
};

// Each file holds two "<td" matches, so three files give six rows. Row 0's value is the text from
// its match to the line's end, followed by "...".
TEST_F(Form1SearchTest, SearchShowsProgressThenDoneAndTheRows) {
  addFiles(3, "<td>a</td><td>b</td>");
  QTest::keyClicks(ui().Text1, u"<td"_s);
  QString progressText;
  int progressValue = -1;
  Pointer pointerDuringRun = Pointer::Default;
  // Sampled while f1.html is processed: the bar names that file and the pointer is busy.
  duringNextYield([&] {
    progressText = ui().ProgressBar1->format();
    progressValue = ui().ProgressBar1->value();
    pointerDuringRun = form->pointer();
    EXPECT_EQ(ui().button(7)->text(), u"Stop Searching"_s);
  });
  QTest::mouseClick(ui().button(7), Qt::LeftButton);

  EXPECT_EQ(progressText, u"Processing: f1.html"_s);
  EXPECT_EQ(progressValue, 3333);
  EXPECT_EQ(pointerDuringRun, Pointer::Busy);
  EXPECT_EQ(messages.shown, QStringList{u"Done."_s});
  ASSERT_EQ(form->results().size(), 6);
  EXPECT_EQ(form->results().row(0), (ResultRow{form->fileList().entry(1), u"<td>a</td><td>b</td>..."_s}));
  EXPECT_EQ(form->results().file(5), form->fileList().entry(3));
  // New rows arrive unticked.
  EXPECT_FALSE(form->results().ticked(0));
  EXPECT_EQ(ui().ListView2->model()->rowCount(), 6);
  // Once the run ends, the caption, the bar's format and value, and the pointer all go back to
  // their idle state.
  EXPECT_EQ(ui().button(7)->text(), u"Start Searching"_s);
  EXPECT_EQ(ui().ProgressBar1->format(), u"Progress Bar"_s);
  EXPECT_EQ(ui().ProgressBar1->value(), 0);
  EXPECT_EQ(form->pointer(), Pointer::Default);
}

TEST_F(Form1SearchTest, StopDuringARunResetsAtOnceAndKeepsTheCurrentFilesRows) {
  addFiles(3, "x");
  QTest::keyClicks(ui().Text1, u"x"_s);
  QString captionRightAfterStop;
  QString barRightAfterStop;
  // A stop click inside the run resets the caption and the bar before the click returns. The file
  // being processed still adds its one row, and no "Done." is shown.
  duringNextYield([&] {
    QTest::mouseClick(ui().button(7), Qt::LeftButton);
    captionRightAfterStop = ui().button(7)->text();
    barRightAfterStop = ui().ProgressBar1->format();
  });
  QTest::mouseClick(ui().button(7), Qt::LeftButton);

  EXPECT_EQ(captionRightAfterStop, u"Start Searching"_s);
  EXPECT_EQ(barRightAfterStop, u"Progress Bar"_s);
  EXPECT_TRUE(messages.shown.isEmpty());
  ASSERT_EQ(form->results().size(), 1);
  EXPECT_EQ(form->results().file(0), form->fileList().entry(1));
}

// While a run is busy, Delete, double click and Clear List (button 9) leave the three files alone,
// but button 2 clears the results at once. Each file gives one row, so the three rows are f1's
// (arriving after the clear), f2's and f3's.
TEST_F(Form1SearchTest, RemovalWaitsWhileBusyButTheResultsClearAtOnce) {
  addFiles(3, "x");
  QTest::keyClicks(ui().Text1, u"x"_s);
  ui().ListView1->setCurrentIndex(form->fileList().index(1, 0));
  duringNextYield([&] {
    QTest::keyClick(ui().ListView1, Qt::Key_Delete);
    form->ListView1_DblClick();
    QTest::mouseClick(ui().button(9), Qt::LeftButton);
    QTest::mouseClick(ui().button(2), Qt::LeftButton);
  });
  QTest::mouseClick(ui().button(7), Qt::LeftButton);
  EXPECT_EQ(form->fileList().count(), 3);
  // The results were cleared during the first file; that file's rows came in after.
  EXPECT_EQ(form->results().size(), 3);
}

// Delete with no current row removes nothing. With row 1 current ("b") it removes that entry, so
// entry(2) becomes "c". The click makes row 2 ("d") current and the double click removes it,
// leaving two entries.
TEST_F(Form1SearchTest, DeleteDoubleClickAndClearListWhenIdle) {
  form->fileList().append({u"a"_s, u"b"_s, u"c"_s, u"d"_s});
  QTest::keyClick(ui().ListView1, Qt::Key_Delete);  // nothing selected
  EXPECT_EQ(form->fileList().count(), 4);

  ui().ListView1->setCurrentIndex(form->fileList().index(1, 0));
  QTest::keyClick(ui().ListView1, Qt::Key_Delete);
  EXPECT_EQ(form->fileList().entry(2), u"c"_s);

  const QRect row = ui().ListView1->visualRect(form->fileList().index(2, 0));
  QTest::mouseClick(ui().ListView1->viewport(), Qt::LeftButton, {}, row.center());
  QTest::mouseDClick(ui().ListView1->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(form->fileList().count(), 2);
  EXPECT_EQ(form->fileList().entry(2), u"c"_s);

  // A one-row batch shows that Clear List empties only the file list and resets its header
  // caption, while button 2 empties the results.
  form->results().append([] {
    ResultsBatch batch;
    batch.add(ResultRow{u"a"_s, u"v"_s});
    return batch;
  }());
  QTest::mouseClick(ui().button(9), Qt::LeftButton);
  EXPECT_EQ(form->fileList().count(), 0);
  EXPECT_EQ(form->results().size(), 1);
  EXPECT_EQ(ui().ListView1->model()->headerData(0, Qt::Horizontal).toString(), u" HTML File(s)"_s);
  QTest::mouseClick(ui().button(2), Qt::LeftButton);
  EXPECT_EQ(form->results().size(), 0);
}

// Buttons show the hand and frames the default pointer. During a run the window is busy everywhere
// except the stop button, which keeps the hand.
TEST_F(Form1SearchTest, PointerFeedbackOverButtonsFramesAndTheStopButton) {
  moveOver(ui().button(1));
  EXPECT_EQ(form->pointer(), Pointer::Hand);
  moveOver(ui().Frame1);
  EXPECT_EQ(form->pointer(), Pointer::Default);

  addFiles(1, "x");
  QTest::keyClicks(ui().Text1, u"x"_s);
  Pointer overClearList{};
  Pointer overStop{};
  duringNextYield([&] {
    moveOver(ui().button(9));
    overClearList = form->pointer();
    moveOver(ui().button(7));
    overStop = form->pointer();
  });
  QTest::mouseClick(ui().button(7), Qt::LeftButton);
  EXPECT_EQ(overClearList, Pointer::Busy);
  EXPECT_EQ(overStop, Pointer::Hand);
  EXPECT_EQ(form->pointer(), Pointer::Default);
}

// The term is checked before the file list. With neither, and again with a file but no term, the
// term message is shown. Only with a term and no files does "No files added." appear.
TEST_F(Form1SearchTest, ChecksOfTheRunShowTheirMessages) {
  QTest::mouseClick(ui().button(7), Qt::LeftButton);
  addFiles(1, "x");
  QTest::mouseClick(ui().button(7), Qt::LeftButton);
  EXPECT_EQ(messages.shown,
            (QStringList{u"You forgot to input search text"_s, u"You forgot to input search text"_s}));
  form->fileList().clear();
  QTest::keyClicks(ui().Text1, u"x"_s);
  QTest::mouseClick(ui().button(7), Qt::LeftButton);
  EXPECT_EQ(messages.shown.last(), u"No files added."_s);
}

// Closing the window in the middle of a run ends the program there and then, with success.
TEST_F(Form1SearchTest, ClosingTheWindowDuringARunEndsTheProgramAtOnce) {
  // The threadsafe style makes the death-test child re-execute the test binary instead of forking
  // the current process state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  addFiles(3, "x");
  QTest::keyClicks(ui().Text1, u"x"_s);
  // The child must exit with code 0 from inside the close. If the run returns instead, it reaches
  // exit(3) and the expectation fails.
  EXPECT_EXIT(
      {
        duringNextYield([&] { form->close(); });
        QTest::mouseClick(ui().button(7), Qt::LeftButton);
        std::exit(3);  // the run went on to its end
      },
      ::testing::ExitedWithCode(0), "");
}

// The counts sit in the headers beside the captions, follow the lists during a run too, and change no
// caption or stored text.
TEST_F(Form1SearchTest, HeadersCountFilesAndRowsAsTheListsChange) {
  // Two files each hold "Name" and "name" across a CRLF, and none.html has no match. That makes
  // three files, with rows from only two of them.
  addFiles(2, "<h1>Name</h1>\r\n<p>the name</p>");
  form->fileList().append(files.write(u"none.html"_s, "nothing"));
  EXPECT_EQ(ui().ListView1->header()->note(), QStringList{u"3 files"_s});
  EXPECT_EQ(ui().ListView2->header()->note(), QStringList());
  QTest::keyClicks(ui().Text1, u"name"_s);
  QStringList duringRun;
  // rowsInserted fires once per file that has rows, so the note is sampled after each batch: 2
  // rows, then 4, and none.html adds nothing.
  QObject::connect(&form->results(), &QAbstractItemModel::rowsInserted, form.get(),
                   [&] { duringRun << ui().ListView2->header()->note().value(0); });
  QTest::mouseClick(ui().button(7), Qt::LeftButton);

  EXPECT_EQ(duringRun, (QStringList{u"2 rows in 1 file"_s, u"4 rows in 2 files"_s}));
  EXPECT_EQ(ui().ListView2->header()->note(), (QStringList{u"4 rows in 2 files"_s, u"4 rows"_s}));
  EXPECT_EQ(ui().ListView2->header()->shownNote(), u"4 rows in 2 files"_s);
  EXPECT_EQ(ui().ListView1->header()->shownNote(), u"3 files"_s);
  EXPECT_EQ(ui().ListView1->model()->headerData(0, Qt::Horizontal).toString(), u" HTML File(s)"_s);
  EXPECT_EQ(ui().ListView2->model()->headerData(1, Qt::Horizontal).toString(), u"Value"_s);
  // Row 1's value starts with "..." and context from before its match, and it keeps the CRLF as it
  // is.
  EXPECT_EQ(form->results().value(1), u"...e</h1>\r\n<p>the name</p>..."_s);
  EXPECT_NE(dynamic_cast<SnippetDelegate*>(ui().ListView2->itemDelegate()), nullptr);

  // Clearing the results drops the row note, and Clear List drops the file note.
  QTest::mouseClick(ui().button(2), Qt::LeftButton);
  EXPECT_EQ(ui().ListView2->header()->note(), QStringList());
  QTest::mouseClick(ui().button(9), Qt::LeftButton);
  EXPECT_EQ(ui().ListView1->header()->note(), QStringList());
}

// The window's run on files that are no regular files: each is reported by path at line 142, and the
// run goes on to the next file.
TEST_F(Form1SearchTest, SpecialFilesAreReportedByPathAndTheRunGoesOn) {
  // /dev/zero is a device and files.root() a folder. Each gets one report with its path and
  // reason, and the run still searches the one real file and ends with "Done.".
  form->fileList().append(u"/dev/zero"_s);
  form->fileList().append(files.root());
  addFiles(1, "x");
  QTest::keyClicks(ui().Text1, u"x"_s);
  QTest::mouseClick(ui().button(7), Qt::LeftButton);
  ASSERT_EQ(errors.reports.size(), 2u);
  EXPECT_EQ(errors.reports[0].description, u"/dev/zero: Not a regular file"_s);
  EXPECT_EQ(errors.reports[1].description, files.root() + u": Is a directory"_s);
  EXPECT_EQ(errors.reports[1].line, 142);
  EXPECT_EQ(form->results().size(), 1);
  EXPECT_EQ(messages.shown, QStringList{u"Done."_s});
}

}  // namespace
}  // namespace ferrowend
