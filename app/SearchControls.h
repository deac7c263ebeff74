#pragma once

#include "platform/ErrorReport.h"
#include "platform/MessageBoxes.h"
#include "platform/Pointer.h"
#include "search/SearchHost.h"

#include <QString>

namespace ferrowend {

// The option buttons the Start/Stop procedure reads.
enum class SearchOption { MatchCase = 1, IgnoreCase, SearchForThis, SearchForMultiple };

// The window's controls as the Start/Stop procedure reads and sets them; the file list is read again at
// each file's turn.
class SearchControls : public FileEntries, public ErrorReporter, public MessageBoxes {
 public:
  // The Start/Stop button's caption: the procedure's only record of whether a run is going.
  virtual QString startCaption() const = 0;
  virtual void setStartCaption(const QString& caption) = 0;
  virtual void setProgressValue(double percent) = 0;
  virtual void setProgressText(const QString& text) = 0;
  virtual void setPointer(Pointer pointer) = 0;
  // Lets the window handle the input queued so far; a stop press arrives here.
  virtual void processPendingEvents() = 0;
  // Lets the window handle its input while the run waits for a file read on another thread; not one of
  // the procedure's yields.
  virtual void serveWhileWaiting() {}

  virtual QString termText() const = 0;
  virtual int setCount() const = 0;
  virtual QString setEntry(int index) const = 0;  // 0-based
  // "Match case", "Ignore case", "Search for this:", "Search for multiple:".
  virtual bool optionValue(SearchOption option) const = 0;
};

}  // namespace ferrowend
