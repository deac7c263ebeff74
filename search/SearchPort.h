#pragma once

#include "platform/ErrorReport.h"
#include "platform/MessageBoxes.h"
#include "platform/Pointer.h"

#include <QString>

namespace ferrowend {

// The option buttons the run reads, numbered as Option1 to Option4.
enum class SearchOption { MatchCase = 1, IgnoreCase, SearchForThis, SearchForMultiple };

// What the search run does to its front end's controls: the window and the command line each implement
// it. The rows go to a RowSink.
class SearchPort : public ErrorReporter, public MessageBoxes {
 public:
  // The Start/Stop button's caption: the run's only record of whether a run is going.
  virtual QString startCaption() const = 0;
  virtual void setStartCaption(const QString& caption) = 0;
  virtual void setProgressValue(double percent) = 0;
  virtual void setProgressText(const QString& text) = 0;
  virtual void setPointer(Pointer pointer) = 0;
  // Lets the front end handle the input queued so far; a stop press arrives here.
  virtual void processPendingEvents() = 0;
  // Lets the front end handle its input while the run waits for a file read on another thread; not one
  // of the run's yields, and a front end without input need not do anything.
  virtual void serveWhileWaiting() {}

  virtual int fileCount() const = 0;
  virtual QString fileEntry(int position) const = 0;  // 1-based
  virtual QString termText() const = 0;
  virtual int setCount() const = 0;
  virtual QString setEntry(int index) const = 0;  // 0-based
  // "Match case", "Ignore case", "Search for this:", "Search for multiple:".
  virtual bool optionValue(SearchOption option) const = 0;
};

}  // namespace ferrowend
