#pragma once

#include "app/SearchControls.h"
#include "search/RowSink.h"
#include "search/SearchSession.h"

namespace ferrowend {

class ErrorTrap;

inline constexpr char16_t StartSearchingCaption[] = u"Start Searching";
inline constexpr char16_t StopSearchingCaption[] = u"Stop Searching";
inline constexpr char16_t IdleProgressText[] = u"Progress Bar";
inline constexpr char16_t DoneMessage[] = u"Done.";

// The statements of PushButton7_Click as its error reports number them.
enum class PushButton7_ClickLine : int {
  ClearStopRequest = 100,
  TestRunGoing = 102,
  RequestStop = 104,
  StopPointer = 106,
  StopProgressValue = 108,
  StopProgressText = 110,
  StopCaption = 112,
  TestBlankTerm = 116,
  WarnBlankTerm = 118,
  TestNoFiles = 120,
  WarnNoFiles = 220,
  ShowStopCaption = 122,
  RunPointer = 124,
  ClearRows = 126,
  CountFiles = 128,
  TestStopRequest = 130,
  BeginFile = 132,
  FileProgressValue = 134,
  FileProgressText = 136,
  ServeWindow = 138,
  FilePointer = 140,
  ReadFile = 142,  // also where a file that cannot be read is reported; the report names the file
  TestSearchForThis = 144,
  SingleTermCase = 146,  // reads the case option for the term
  ReadTerm = 148,
  SingleTermIgnoreCaseSearch = 154,
  SingleTermExactSearch = 156,
  SingleTermAppendRow = 160,
  TestSearchForMultiple = 174,
  CountSetEntries = 176,
  ReadSetEntry = 178,
  SetEntryCase = 180,  // reads the case option for the entry
  SetEntryIgnoreCaseSearch = 188,
  SetEntryExactSearch = 190,
  SetEntryAppendRow = 194,
  CommitFile = 210,
  ResetPointer = 212,
  ResetProgressValue = 214,
  ResetProgressText = 216,
  SayDone = 218,       // both the test and the message
  StartCaption = 222,  // also after "No files added."
};

// The lines of the two search blocks: single-term mode and set mode.
struct SearchBlockLines {
  PushButton7_ClickLine readCase, ignoreCaseSearch, exactSearch, appendRow;
};
constexpr SearchBlockLines BlockLines(bool setMode) {
  using enum PushButton7_ClickLine;
  return setMode ? SearchBlockLines{SetEntryCase, SetEntryIgnoreCaseSearch, SetEntryExactSearch,
                                    SetEntryAppendRow}
                 : SearchBlockLines{SingleTermCase, SingleTermIgnoreCaseSearch, SingleTermExactSearch,
                                    SingleTermAppendRow};
}

inline constexpr int UnreadableFileLine = static_cast<int>(PushButton7_ClickLine::ReadFile);

// The Start/Stop button. A press while a run is going (delivered at the run's yield, or while it waits
// for a file read on another thread) is a stop request; the run notices it before its next file, after
// the current file has been searched to its end and its rows are in. The mode,
// the case and the terms are read again for every file, as a user may change them at a yield.
class StartStopProcedure {
 public:
  StartStopProcedure(SearchControls& controls, RowSink& rows, SearchSession::FileOpener open = {},
                     SearchThreads threads = {})
      : controls_(controls), rows_(rows), open_(std::move(open)), threads_(threads) {}
  StartStopProcedure(SearchControls& controls, RowSink& rows, SearchThreads threads)
      : StartStopProcedure(controls, rows, {}, threads) {}

  void PushButton7_Click();
  bool stopRequested() const { return stopRequested_; }

 private:
  class Host;
  struct FileQuery;

  void requestStop(ErrorTrap& trap);
  FileQuery readQuery(ErrorTrap& trap);
  void searchFile(ErrorTrap& trap, SearchSession& session, int position, const QString& path);

  SearchControls& controls_;
  RowSink& rows_;
  SearchSession::FileOpener open_;
  SearchThreads threads_;
  bool stopRequested_ = false;
};

}  // namespace ferrowend
