#pragma once

#include "platform/ErrorReport.h"
#include "platform/MessageBoxes.h"
#include "platform/Pointer.h"
#include "search/ChunkView.h"
#include "search/Snippet.h"

#include <QString>

namespace ferrowend {

// What the search run does to its front end: the window and the command line each implement it.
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

  virtual void clearResults() = 0;
  // One row: the file list entry, and the snippet of the match, still in its chunk.
  virtual void appendRow(const QString& file, const ChunkView& chunk, const SnippetRef& snippet) = 0;
  // The rows of the current file are complete (a front end may append them as one batch).
  virtual void commitRows() = 0;
  // The current file could not be read to its end: the rows appended since the last commit are dropped.
  virtual void discardRows() = 0;

  virtual int fileCount() const = 0;
  virtual QString fileEntry(int position) const = 0;  // 1-based
  virtual QString termText() const = 0;
  virtual int setCount() const = 0;
  virtual QString setEntry(int index) const = 0;  // 0-based
  // Option1 "Match case", Option2 "Ignore case", Option3 "Search for this:", Option4 "Search for multiple:".
  virtual bool optionValue(int option) const = 0;
};

}  // namespace ferrowend
