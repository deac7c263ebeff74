/*
 * Tests the output window's button handlers (copy, save as text, export to a spreadsheet, open the
 * selected file and open all files) against fakes. The fixture's services() bundles its fake
 * table, message and error recorders, dialog, clipboard, spreadsheet and editor with a serve
 * callback that does nothing, a pointer callback that records each pointer as its integer, and a
 * getter for the selected row; tests change single members of that bundle to force failures or
 * limits. Checks cover what is shown, which errors are reported with their location and line
 * value, what is written or opened, and the order of pointer changes.
 */
#include "FullDisk.h"
#include "TempFiles.h"
#include "fakes/FakeOutputs.h"
#include "fakes/FakeServices.h"
#include "output/OutputButtons.h"
#include "platform/DesignedNames.h"
#include "platform/ReportingLaunches.h"

#include <QFile>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace ferrowend::testing;

class OutputButtons : public ::testing::Test {
 protected:
  FakeTable table;
  RecordingMessages messages;
  RecordingErrors errors;
  FakeCommonDialog dialog;
  FakeClipboard clipboard;
  FakeSpreadsheet spreadsheet;
  RecordingEditor editor;
  QStringList pointers;
  std::optional<qsizetype> selected;
  TempFiles files;

  // With the editor the window is given: one that reports what it cannot open.
  ReportingEditor reportingEditor{editor, messages};

  // through swaps in another editor, such as reportingEditor, while every other fake stays the
  // fixture's own.
  OutputServices services(Editor* through = nullptr) {
    return {table,
            messages,
            errors,
            dialog,
            clipboard,
            spreadsheet,
            through ? *through : editor,
            [] {},
            [this](Pointer pointer) { pointers << QString::number(static_cast<int>(pointer)); },
            [this] { return selected; },
            0};
  }
  void rows(std::initializer_list<const char16_t*> paths) {
    // Every added row is ticked and has "v" as its value.
    for (const char16_t* path : paths) table.rows.push_back({{QString::fromUtf16(path), u"v"_s}, true});
  }
  // Reports are reduced to location and line value, leaving their message text out.
  std::vector<std::pair<QString, int>> reported() const {
    std::vector<std::pair<QString, int>> out;
    for (const ErrorReport& report : errors.reports) out.emplace_back(report.location, report.line);
    return out;
  }
};

const QString Copied = QString::fromUtf16(CopiedMessage);

TEST_F(OutputButtons, CopyConfirmsWithTwoCarriageReturnsAlsoForAnEmptyTable) {
  CopyResultsToClipboard(services());
  EXPECT_EQ(messages.shown, QStringList{Copied});
  // The confirmation holds two bare carriage returns before "Click", and an empty table still
  // shows it while setting no clipboard text.
  EXPECT_TRUE(Copied.contains(u"clipboard.\r\rClick"_s));
  EXPECT_FALSE(clipboard.text);
}

TEST_F(OutputButtons, CopyFailureIsReportedAtLine100AndTheConfirmationFollows) {
  rows({u"/a", u"/b"});
  OutputServices s = services();
  // Serving empties the table, so the copy throws; the handler reports it and still shows the
  // confirmation.
  s.serve = [this] { table.rows.clear(); };
  CopyResultsToClipboard(s);
  EXPECT_EQ(
      reported(),
      (std::vector<std::pair<QString, int>>{{u"in FerrowendApp2021/08/31.Form1.PushButton8_Click "_s, 100}}));
  EXPECT_EQ(messages.shown, QStringList{Copied});
}

TEST_F(OutputButtons, SaveAsksWithTheDesignedDialogAndWritesWithTheHourglass) {
  rows({u"/a"});
  dialog.FileName = u"stale"_s;
  dialog.nextResult = files.path(u"list"_s);  // no extension is added
  SaveResultsAsTextFile(services());
  // The dialog records one entry joining title, filter and a flags value, and its earlier FileName
  // does not appear in it.
  EXPECT_EQ(dialog.shown, QStringList{u"Save List|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||2621953"_s});
  EXPECT_TRUE(QFile::exists(files.path(u"list"_s)));
  // The pointer is changed twice, the second time to 0, around the write.
  EXPECT_EQ(pointers, QStringList({u"11"_s, u"0"_s}));
  EXPECT_TRUE(errors.reports.empty());
  EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(OutputButtons, SaveCancelledWritesNothingAndKeepsThePointer) {
  rows({u"/a"});
  // nextResult is left unset, so the dialog is cancelled and neither a write nor a pointer change
  // follows.
  SaveResultsAsTextFile(services());
  EXPECT_TRUE(pointers.isEmpty());
  EXPECT_TRUE(errors.reports.empty());
}

TEST_F(OutputButtons, SaveOntoAFullDiskIsReportedWithTheSystemsCauseAtLine114AndKeepsTheOldFile) {
  FullDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  const QString path = disk.path(u"list.txt"_s);
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old rows") == 8);
  }
  // No free space is left, so the save must fail; names showing only the filler and list.txt means
  // no other file is left behind, and the old contents must survive.
  disk.fillLeaving(0);
  rows({u"/a"});
  dialog.nextResult = path;
  SaveResultsAsTextFile(services());
  EXPECT_EQ(
      errors.reports,
      (std::vector<ErrorReport>{{u"No space left on device"_s, WindowLocation(designed::SaveAsText), 114}}));
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), "old rows");
  EXPECT_EQ(disk.names(), (QStringList{u"filler"_s, u"list.txt"_s}));
}

TEST_F(OutputButtons, SaveIntoAMissingFolderIsReportedAtLine114ThenThePointerIsSetBack) {
  rows({u"/a"});
  dialog.nextResult = files.path(u"missing/list.txt"_s);
  SaveResultsAsTextFile(services());
  EXPECT_EQ(
      reported(),
      (std::vector<std::pair<QString, int>>{{u"in FerrowendApp2021/08/31.Form1.PushButton4_Click "_s, 114}}));
  EXPECT_EQ(pointers, QStringList({u"11"_s, u"0"_s}));
}

TEST_F(OutputButtons, ExportWithAnEmptyTableDoesNothingEvenWithoutASpreadsheet) {
  // With no rows the handler stops before probing, so a missing spreadsheet goes unnoticed.
  spreadsheet.installed = false;
  SaveResultsAsExcelFile(services());
  EXPECT_EQ(spreadsheet.probes, 0);
  EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(OutputButtons, ExportWithoutASpreadsheetShowsBothMessagesAndLeavesThePointer) {
  rows({u"/a"});
  // A probe that reports no spreadsheet and a probe that throws both lead to the same two
  // messages.
  for (bool throws : {false, true}) {
    messages.shown.clear();
    spreadsheet.installed = false;
    spreadsheet.failProbe = throws;
    SaveResultsAsExcelFile(services());
    EXPECT_EQ(messages.shown,
              QStringList({QString::fromUtf16(NoExcelProbeMessage), QString::fromUtf16(NoExcelMessage)}));
  }
  EXPECT_TRUE(pointers.isEmpty());
  EXPECT_TRUE(spreadsheet.sheets.empty());
  EXPECT_TRUE(errors.reports.empty());
}

TEST_F(OutputButtons, ExportFillsClosesAndOpensTheWorkbookUnderTheHourglass) {
  table.rows = {{{u"/a"_s, u"x=1"_s}}};
  SaveResultsAsExcelFile(services());
  ASSERT_EQ(spreadsheet.sheets.size(), 1u);
  EXPECT_EQ(spreadsheet.sheets[0].cells,
            QStringList({u"0,0=File"_s, u"0,1=Value"_s, u"1,0=/a"_s, u"1,1=x1"_s}));
  EXPECT_TRUE(spreadsheet.closed);
  EXPECT_EQ(spreadsheet.opened, QStringList{u"/private/Results-1.xlsx"_s});
  EXPECT_EQ(pointers, QStringList({u"11"_s, u"0"_s}));
}

TEST_F(OutputButtons, ExportWithASmallSheetLimitContinuesOnASecondSheet) {
  rows({u"/a", u"/b", u"/c"});
  OutputServices s = services();
  // With a limit of 3 a sheet holds the header and two rows, so /c moves to a second sheet that
  // repeats the header.
  s.sheetRowLimit = 3;
  SaveResultsAsExcelFile(s);
  ASSERT_EQ(spreadsheet.sheets.size(), 2u);
  EXPECT_EQ(spreadsheet.sheets[1].cells,
            QStringList({u"0,0=File"_s, u"0,1=Value"_s, u"1,0=/c"_s, u"1,1=v"_s}));
}

TEST_F(OutputButtons, ExportFailuresAreReportedAtTheirLinesAndThePointerIsSetBack) {
  rows({u"/a"});
  spreadsheet.failNewWorkbook = true;
  SaveResultsAsExcelFile(services());
  spreadsheet.failNewWorkbook = false;
  spreadsheet.failClose = true;
  SaveResultsAsExcelFile(services());
  const QString at = u"in FerrowendApp2021/08/31.Form1.PushButton13_Click "_s;
  // A failing new workbook and a failing close share one location but carry different line values,
  // and each run still sets the pointer back.
  EXPECT_EQ(reported(), (std::vector<std::pair<QString, int>>{{at, 108}, {at, 114}}));
  EXPECT_TRUE(spreadsheet.opened.isEmpty());  // an unsaved workbook is not shown
  EXPECT_EQ(pointers, QStringList({u"11"_s, u"0"_s, u"11"_s, u"0"_s}));
}

TEST_F(OutputButtons, OpenSelectedOpensOnlyThatRowsFileOnce) {
  rows({u"/a", u"/b", u"/b"});
  // Index 1 is the second row, /b; the third row's /b is not opened as well.
  selected = 1;
  OpenSelectedFile(services());
  EXPECT_EQ(editor.opened, QStringList{u"/b"_s});
}

TEST_F(OutputButtons, OpenSelectedWithoutRowsDoesNothingWithoutSelectionReportsLine102) {
  OpenSelectedFile(services());
  EXPECT_TRUE(errors.reports.empty());
  rows({u"/a"});
  // With rows but no selection the getter returns an empty optional, which is reported, and
  // nothing is opened.
  OpenSelectedFile(services());
  EXPECT_EQ(
      reported(),
      (std::vector<std::pair<QString, int>>{{u"in FerrowendApp2021/08/31.Form1.PushButton3_Click "_s, 102}}));
  EXPECT_TRUE(editor.opened.isEmpty());
}

TEST_F(OutputButtons, OpenAllOpensEachDistinctFileOnceInOrderOfFirstAppearance) {
  rows({u"/A", u"/A", u"/B", u"/A", u"/B", u"/a"});
  OpenAllFiles(services());
  // Duplicates are dropped by exact text, so /A and /a are both opened, in order of first
  // appearance.
  EXPECT_EQ(editor.opened, QStringList({u"/A"_s, u"/B"_s, u"/a"_s}));
  EXPECT_EQ(pointers, QStringList({u"11"_s, u"0"_s}));
}

TEST_F(OutputButtons, FilesNoApplicationOpensAreEachReportedAndTheStepsGoOn) {
  rows({u"/A", u"/B", u"/A"});
  editor.failure = u"no handler"_s;
  selected = 2;
  // Index 2 is the third row, /A, so /A is opened twice in all: once here and once by OpenAll.
  OpenSelectedFile(services(&reportingEditor));
  OpenAllFiles(services(&reportingEditor));
  EXPECT_EQ(editor.opened, QStringList({u"/A"_s, u"/A"_s, u"/B"_s}));
  const QString none = QString::fromUtf16(NoApplicationMessage);
  EXPECT_EQ(messages.shown,
            QStringList({none.arg(u"/A"_s, u"no handler"_s), none.arg(u"/A"_s, u"no handler"_s),
                         none.arg(u"/B"_s, u"no handler"_s)}));
  // Failures go through reportingEditor as messages, not as error reports.
  EXPECT_TRUE(errors.reports.empty());
  EXPECT_EQ(pointers, QStringList({u"11"_s, u"0"_s}));
}

TEST_F(OutputButtons, OpenAllHandsAnEditorTakingAListEveryFileInOneLaunchAndReportsEachFailure) {
  rows({u"/B", u"/A", u"/B", u"/a"});
  editor.together = true;
  editor.failure = u"no handler"_s;
  OpenAllFiles(services(&reportingEditor));
  // An editor that takes a list gets one start with the distinct files in order of first
  // appearance, while each file's failure is still told on its own.
  EXPECT_EQ(editor.started, QList<QStringList>{QStringList({u"/B"_s, u"/A"_s, u"/a"_s})});
  const QString none = QString::fromUtf16(NoApplicationMessage);
  EXPECT_EQ(messages.shown,
            QStringList({none.arg(u"/B"_s, u"no handler"_s), none.arg(u"/A"_s, u"no handler"_s),
                         none.arg(u"/a"_s, u"no handler"_s)}));
  EXPECT_EQ(pointers, QStringList({u"11"_s, u"0"_s}));
}

TEST_F(OutputButtons, OpenAllWithoutRowsSaysNothingToOpen) {
  OpenAllFiles(services());
  EXPECT_EQ(messages.shown, QStringList{u"Nothing to open."_s});
  // With no rows only a message is shown and the pointer is never changed.
  EXPECT_TRUE(pointers.isEmpty());
}

TEST_F(OutputButtons, OpenAllStopsLaunchingWhenTheTableIsEmptiedDuringAYield) {
  rows({u"/A", u"/B"});
  OutputServices s = services();
  // Serving empties the table once the first file is opened, so /B is never launched and the
  // pointer is still set back.
  s.serve = [this] {
    if (!editor.opened.isEmpty()) table.rows.clear();
  };
  OpenAllFiles(s);
  EXPECT_EQ(editor.opened, QStringList{u"/A"_s});
  EXPECT_EQ(pointers, QStringList({u"11"_s, u"0"_s}));
}

}  // namespace
}  // namespace ferrowend
