#include "MainWindowFixture.h"

#include <QFile>
#include <QTest>
#include <QTimer>

#include <climits>
#include <functional>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// A window whose run never finds a frame due: the rows of every file after the first wait until
// something flushes them, as they do within a frame on a real run.
class MainWindowResultsBatchingTest : public testing::MainWindowFixture {
 protected:
  QTimer watch;

  void SetUp() override {
    MainWindowServices s = services();
    s.runFrameMs = INT_MAX;
    form = std::make_unique<MainWindow>(s);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // f1 and f3 hold one "x", f2 two: at f3's yield f1's row is in the table and f2's rows wait.
    form->fileList().append(files.write(u"f1.html"_s, "x"));
    form->fileList().append(files.write(u"f2.html"_s, "xx"));
    form->fileList().append(files.write(u"f3.html"_s, "x"));
    QTest::keyClicks(ui().termBox, u"x"_s);
  }
  // Runs `action` once, at the yield before the file named `name` is read.
  void atYieldOf(const QString& name, std::function<void()> action) {
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, form.get(), [this, name, action = std::move(action)] {
      if (ui().progressBar->format() != u"Processing: "_s + name) return;
      watch.stop();
      action();
    });
    watch.start();
  }
  void startSearching() { QTest::mouseClick(ui().startStop, Qt::LeftButton); }
  QString entry(int position) const { return form->fileList().entry(position); }
  QStringList resultFiles() const {
    QStringList list;
    for (qsizetype i = 0; i < form->results().size(); ++i) list << form->results().file(i);
    return list;
  }
};

enum class Output { SaveAsText, OpenAllFiles, Export };

struct OutputCase {
  const char* name;
  Output output;
  QPushButton* MainWindowControls::*button;
};

// Each output pressed at f3's yield reads the rows of f1 and f2, also those not yet inserted.
TEST_F(MainWindowResultsBatchingTest, OutputsPressedDuringARunReadEveryRowCommittedSoFar) {
  const OutputCase cases[] = {{"save as text", Output::SaveAsText, &MainWindowControls::saveAsText},
                              {"open all files", Output::OpenAllFiles, &MainWindowControls::openAllFiles},
                              {"export", Output::Export, &MainWindowControls::exportToSpreadsheet}};
  for (const OutputCase& c : cases) {
    const QString saved = files.path(u"saved-%1.txt"_s.arg(static_cast<int>(c.output)));
    dialog.nextResult = saved;
    editor.opened.clear();
    spreadsheet.sheets.clear();
    qsizetype tableRowsAtPress = -1;
    atYieldOf(u"f3.html"_s, [&] {
      QTest::mouseClick(ui().*c.button, Qt::LeftButton);
      tableRowsAtPress = form->results().size();
    });
    startSearching();
    EXPECT_EQ(tableRowsAtPress, 3) << c.name;
    switch (c.output) {
      case Output::SaveAsText: {
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_EQ(file.readAll().count(".html\t"), 3) << c.name;
        break;
      }
      case Output::OpenAllFiles:
        EXPECT_EQ(editor.opened, (QStringList{entry(1), entry(2)})) << c.name;
        break;
      case Output::Export:
        ASSERT_EQ(spreadsheet.sheets.size(), 1u) << c.name;
        EXPECT_EQ(spreadsheet.sheets[0].cells.filter(u".html"_s).size(), 3) << c.name;
        break;
    }
  }
}

TEST_F(MainWindowResultsBatchingTest, ClearListDuringARunAlsoDropsTheRowsNotYetInserted) {
  atYieldOf(u"f3.html"_s, [&] { QTest::mouseClick(ui().clearResults, Qt::LeftButton); });
  startSearching();
  EXPECT_EQ(resultFiles(), QStringList{entry(3)});
  EXPECT_EQ(ui().resultsTable->model()->rowCount(), 1);
}

TEST_F(MainWindowResultsBatchingTest, ARowTickedDuringARunStaysTheOneTickedAsTheRestComeIn) {
  atYieldOf(u"f2.html"_s, [&] {
    QAbstractItemModel* shown = ui().resultsTable->model();
    ASSERT_EQ(shown->rowCount(), 1);
    shown->setData(shown->index(0, 0), Qt::Checked, Qt::CheckStateRole);
  });
  startSearching();
  ASSERT_EQ(form->results().size(), 4);
  EXPECT_TRUE(form->results().ticked(0));
  for (qsizetype i = 1; i < 4; ++i) EXPECT_FALSE(form->results().ticked(i)) << i;
}

TEST_F(MainWindowResultsBatchingTest, StopShowsTheRowsOfEveryFileSearched) {
  atYieldOf(u"f3.html"_s, [&] { QTest::mouseClick(ui().startStop, Qt::LeftButton); });
  startSearching();
  EXPECT_TRUE(messages.shown.isEmpty());
  EXPECT_EQ(resultFiles(), (QStringList{entry(1), entry(2), entry(2), entry(3)}));
  EXPECT_EQ(ui().resultsTable->model()->rowCount(), 4);
  EXPECT_EQ(ui().resultsTable->header()->note().value(0), u"4 rows in 3 files"_s);
}

// A box stays up over the window; the table behind it holds every row found so far.
TEST_F(MainWindowResultsBatchingTest, ReportAndDoneMessageShowOverEveryRowFoundSoFar) {
  form->fileList().append(files.root());  // a folder: reported at its turn
  qsizetype rowsAtReport = -1;
  qsizetype rowsAtDone = -1;
  QString noteAtDone;
  errors.onReport = [&](const ErrorReport&) { rowsAtReport = ui().resultsTable->model()->rowCount(); };
  messages.onShow = [&](const QString&) {
    rowsAtDone = ui().resultsTable->model()->rowCount();
    noteAtDone = ui().resultsTable->header()->note().value(0);
  };
  startSearching();
  EXPECT_EQ(errors.reports.size(), 1u);
  EXPECT_EQ(rowsAtReport, 4);
  EXPECT_EQ(rowsAtDone, 4);
  EXPECT_EQ(noteAtDone, u"4 rows in 3 files"_s);
  EXPECT_EQ(messages.shown, QStringList{u"Done."_s});
}

// Stop and Start pressed at one yield start a second run inside the first; the first run's file then
// adds its rows under its own path, not the path of the second run's last file.
TEST_F(MainWindowResultsBatchingTest, ARunStartedDuringAYieldLeavesTheFirstRunsFileItsOwnPath) {
  atYieldOf(u"f2.html"_s, [&] {
    QTest::mouseClick(ui().startStop, Qt::LeftButton);
    QTest::mouseClick(ui().startStop, Qt::LeftButton);
  });
  startSearching();
  const QStringList rows = resultFiles();
  ASSERT_GE(rows.size(), 6);
  EXPECT_EQ(rows.mid(0, 6), (QStringList{entry(1), entry(2), entry(2), entry(3), entry(2), entry(2)}));
}

}  // namespace
}  // namespace ferrowend
