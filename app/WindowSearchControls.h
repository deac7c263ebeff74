#pragma once

#include "app/MainWindowControls.h"
#include "app/SearchControls.h"
#include "filelist/FileListModel.h"
#include "results/ResultsTableRows.h"

#include <QTimer>

#include <functional>

namespace ferrowend {

// The Start/Stop procedure's view of the main window: the file list, the term box, the set drop-down,
// the options, the button's caption, the progress bar, the pointer and the message boxes.
class WindowSearchControls : public SearchControls {
 public:
  struct Window {
    MainWindowControls& controls;
    const FileListModel& fileList;
    // Flushed before a box goes up, so the rows found so far stand behind it.
    ResultsTableRows& resultRows;
    MessageBoxes& messages;
    ErrorReporter& errors;
    std::function<void(Pointer)> setPointer;
    // A run serves the window between two files at most once in this many ms; 0: between every two.
    int serveMs;
  };

  explicit WindowSearchControls(Window window);

  QString startCaption() const override;
  void setStartCaption(const QString& caption) override;
  void setProgressValue(double percent) override;
  void setProgressText(const QString& text) override;
  void setPointer(Pointer pointer) override { window_.setPointer(pointer); }
  void processPendingEvents() override { serveBetweenFiles_(); }
  void serveWhileWaiting() override;
  void showMessage(const QString& text) override;
  void showErrorReport(const ErrorReport& report) override;
  int fileCount() const override { return window_.fileList.count(); }
  QString fileEntry(int position) const override { return window_.fileList.entry(position); }
  QString termText() const override;
  int setCount() const override;
  QString setEntry(int index) const override;
  bool optionValue(SearchOption option) const override;

 private:
  void showHeldProgress();

  Window window_;
  // Between frames the bar keeps the run's latest value here; the timer shows it when the frame is due.
  int heldProgress_ = 0;
  QTimer progressFrame_;
  std::function<void()> serveBetweenFiles_;
};

}  // namespace ferrowend
