#pragma once

#include "search/AheadRows.h"
#include "search/FileReading.h"
#include "search/RowSink.h"
#include "search/SearchPort.h"
#include "search/SearcherCache.h"

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace ferrowend {

inline constexpr char16_t StartSearchingCaption[] = u"Start Searching";
inline constexpr char16_t StopSearchingCaption[] = u"Stop Searching";
inline constexpr char16_t IdleProgressText[] = u"Progress Bar";
inline constexpr char16_t BlankTermMessage[] = u"You forgot to input search text";
inline constexpr char16_t NoFilesMessage[] = u"No files added.";
inline constexpr char16_t DoneMessage[] = u"Done.";
// The line at which a file that cannot be read is reported; the report's description names the file.
inline constexpr int UnreadableFileLine = 142;

class FileText;
class ErrorTrap;
class AheadPlan;
struct AheadResult;

// The threads a run searches on. With more than one, workers read and search every file, the current
// one and those after it, and the run takes their rows at each file's turn; the run's own thread reads
// no file, so that it stays free to serve its front end.
struct SearchThreads {
  static constexpr std::size_t DefaultAheadBudget = std::size_t{64} << 20;

  // More threads than this would only hold memory.
  static constexpr int Most = 256;

  int count = 1;  // 1: the run's own thread alone; more: that many workers
  // Memory the rows found ahead may hold in all.
  std::size_t aheadBudget = DefaultAheadBudget;

  // One thread per core, and two at least: the window never reads a file on its own thread.
  static SearchThreads everyCore();
};

// The Start/Stop button. A press while a run is going (delivered at the run's yield, or while it waits
// for a file read on another thread) is a stop request; the run notices it before its next file, after
// the current file's rows are in, unless that file is still being read after a short grace.
class SearchRun {
 public:
  using FileOpener = ferrowend::FileOpener;

  SearchRun(SearchPort& port, RowSink& rows, FileOpener open = {}, SearchThreads threads = {})
      : port_(port), rows_(rows), open_(std::move(open)), threads_(threads) {}
  SearchRun(SearchPort& port, RowSink& rows, SearchThreads threads) : SearchRun(port, rows, {}, threads) {}

  void press();
  bool stopRequested() const { return stopRequested_; }

 private:
  // First line label of the run's two search blocks: single-term mode and set mode.
  struct SearchLines {
    int chunkLoop;
    int ignoreCaseSearch;
    int exactSearch;
    int appendRow;
  };

  static constexpr SearchLines SingleTermLines{146, 154, 156, 160};
  static constexpr SearchLines SetLines{180, 188, 190, 194};
  // The run waits for a file read on another thread this long at most before it serves its front end:
  // less than a frame.
  static constexpr std::chrono::milliseconds WaitSlice{10};
  // After a stop, the file being read still gets this many slices to end and give its rows.
  static constexpr int StopGraceSlices = 4;

  struct CurrentFile;

  void requestStop(ErrorTrap& trap);
  void openText(CurrentFile& file);
  void searchFile(ErrorTrap& trap, CurrentFile& file);
  void finishFile(ErrorTrap& trap, const std::exception_ptr& readFailure);
  // False when a stop ended the run while the file was still being read.
  bool searchAhead(ErrorTrap& trap, CurrentFile& file, int position, int count, AheadPlan& plan);
  // Each returns the failure that ended the reading part-way, if any.
  std::exception_ptr searchSlot(ErrorTrap& trap, CurrentFile& file, std::size_t slot, const QString& term,
                                const SearchLines& lines);
  // Rows of the file the run waits for, handed over as its job finds them; `handedOver` counts them.
  void handOverFound(ErrorTrap& trap, const std::vector<AheadRows::Found>& found, const QString& path,
                     const SearchLines& lines, std::size_t& handedOver);
  std::exception_ptr replayAhead(ErrorTrap& trap, const AheadResult& ahead, bool setMode, std::size_t slot,
                                 const SearchLines& lines, std::size_t handedOver);
  std::exception_ptr searchTerm(ErrorTrap& trap, const QString& path, FileText& text, std::size_t slot,
                                const QString& term, bool ignoreCase, const SearchLines& lines);

  SearchPort& port_;
  RowSink& rows_;
  FileOpener open_;
  SearchThreads threads_;
  bool stopRequested_ = false;
  // Built for the run's first file and reused while the term and the case stay as they were.
  SearcherCache searchers_;
};

}  // namespace ferrowend
