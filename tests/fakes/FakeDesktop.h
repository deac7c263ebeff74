/*
 * Stands in for the clipboard, spreadsheet program and editor, each keeping what it was asked to
 * do in public fields a test reads back. FakeSpreadsheet hands out RecordingWorkbooks that write
 * into its own sheets vector and closed flag, so a test inspects a workbook's output through the
 * spreadsheet even after the workbook is gone. Switches such as failProbe, failNewWorkbook and
 * failClose make the matching call throw a Failure, and busyAttempts makes the first clipboard
 * calls refuse.
 */
#pragma once

#include "platform/Clipboard.h"
#include "platform/Editor.h"
#include "platform/Failure.h"
#include "platform/Spreadsheet.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace ferrowend::testing {

// Keeps every operation as text; the first `busyAttempts` attempts fail as a busy clipboard does.
class FakeClipboard : public Clipboard {
 public:
  int busyAttempts = 0;
  int clearAttempts = 0;
  int setAttempts = 0;
  QStringList operations;
  // Stays empty until the first clear or set succeeds.
  std::optional<QByteArray> text;
  std::function<QByteArray()> html;

  bool clear() override {
    ++clearAttempts;
    if (busy()) return false;
    operations << QStringLiteral("clear");
    // A clear leaves an empty but present text, so a test can tell a cleared clipboard from one
    // never touched.
    text = QByteArray();
    html = nullptr;
    return true;
  }
  bool setText(const QByteArray& utf8Text, std::function<QByteArray()> htmlForm) override {
    ++setAttempts;
    if (busy()) return false;
    operations << QStringLiteral("set");
    text = utf8Text;
    html = std::move(htmlForm);
    return true;
  }

 private:
  // Post-decrement: with busyAttempts at 2, the first two calls see 2 and 1 and fail, and the
  // third sees 0 and succeeds; the count then goes negative, which still reads as not busy.
  bool busy() { return busyAttempts-- > 0; }
};

// A workbook in memory: each sheet's widths and its cells as "row,column=text".
class RecordingWorkbook : public Workbook {
 public:
  struct Sheet {
    std::vector<double> widths;
    QStringList cells;
  };
  // Both point into the FakeSpreadsheet that made this workbook, so the workbook must not outlive
  // it.
  std::vector<Sheet>* sheets;
  bool* closed;
  bool failClose = false;

  RecordingWorkbook(std::vector<Sheet>* into, bool* closedFlag) : sheets(into), closed(closedFlag) {}
  void addSheet(const std::vector<double>& widths) override { sheets->push_back({widths, {}}); }
  void writeText(int row, int column, const QString& text) override {
    // Cells go to the last sheet added; row 2, column 3 with text x is kept as "2,3=x".
    sheets->back().cells << QString::number(row) + u',' + QString::number(column) + u'=' + text;
  }
  void close() override {
    // A failed close leaves the closed flag false.
    if (failClose) throw Failure(QStringLiteral("No space left on device"));
    *closed = true;
  }
  QString path() const override { return QStringLiteral("/private/Results-1.xlsx"); }
};

class FakeSpreadsheet : public Spreadsheet {
 public:
  bool installed = true;
  bool failProbe = false;
  bool failNewWorkbook = false;
  bool failClose = false;
  int probes = 0;
  std::vector<RecordingWorkbook::Sheet> sheets;
  bool closed = false;
  QStringList opened;

  bool isInstalled() override {
    ++probes;
    if (failProbe) throw Failure(QStringLiteral("ActiveX component can't create object"));
    return installed;
  }
  std::unique_ptr<Workbook> newWorkbook() override {
    if (failNewWorkbook) throw Failure(QStringLiteral("Permission denied"), 70);
    auto workbook = std::make_unique<RecordingWorkbook>(&sheets, &closed);
    // The switch is copied when the workbook is made, so changing FakeSpreadsheet::failClose later
    // does not reach a workbook already handed out.
    workbook->failClose = failClose;
    return workbook;
  }
  void open(const QString& path) override { opened << path; }
};

class RecordingEditor : public Editor {
 public:
  QStringList opened;
  LaunchFailure failure;  // what every launch comes to
  bool together = false;  // whether every file goes to one launch
  QList<QStringList> started;
  LaunchFailure open(const QString& path) override {
    opened << path;
    return failure;
  }
  QList<QStringList> launches(const QStringList& paths) override {
    // With together set, all paths form one launch; otherwise the base Editor groups them.
    return together ? QList<QStringList>{paths} : Editor::launches(paths);
  }
  QList<LaunchFailure> openTogether(const QStringList& paths) override {
    started << paths;
    // Each group is recorded before the base Editor opens it.
    return Editor::openTogether(paths);
  }
};

}  // namespace ferrowend::testing
