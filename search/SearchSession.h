#pragma once

#include "search/FileReading.h"
#include "search/RowSink.h"
#include "search/SearchHost.h"
#include "search/SearchQuery.h"
#include "search/SearcherCache.h"

#include <QString>

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace ferrowend {

class AheadPlan;
class QueryText;
class FolderReuse;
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

// What happened to one file.
struct FileOutcome {
  enum class Kind {
    Searched,    // every term was looked for; the rows are in the sink, not yet committed
    Unreadable,  // could not be opened or read to its end: its rows were taken back
  };
  Kind kind = Kind::Searched;
  std::exception_ptr failure;  // Unreadable: the failure of the reading, naming the file
};

// One run over the first `count` entries of a file list: searches its files, one at a time and in the
// list's order, for what a front end read for each; rows go to the sink. It owns what a run reuses from
// file to file: the searchers, the work ahead on other threads and the folders kept open, none of which
// outlives it. The front end frames each file's rows (the sink's clear, beginFile and commit); the
// session appends them, and takes them back when the file fails. The list must outlive the session.
class SearchSession {
 public:
  using FileOpener = ferrowend::FileOpener;

  SearchSession(RowSink& rows, const FileEntries& list, int count, const FileOpener& open,
                SearchThreads threads);
  ~SearchSession();
  SearchSession(const SearchSession&) = delete;
  SearchSession& operator=(const SearchSession&) = delete;

  // The file at `position` of the list, with its entry `path`, searched for `query`. `queryComplete`:
  // the front end read every part of the query, so the files after it are searched for it ahead.
  FileOutcome search(int position, const QString& path, const SearchQuery& query, bool queryComplete,
                     SearchHost& host);
  // The run passed over `position`: its entry no longer exists.
  void skip(int position);

 private:
  FileOutcome searchHere(int position, const QString& path, const SearchQuery& query, SearchHost& host);
  FileOutcome searchAhead(int position, const QString& path, const SearchQuery& query, bool queryComplete,
                          SearchHost& host);
  // Returns the failure that ended the reading part-way, if any.
  std::exception_ptr searchTerm(SearchHost& host, int filePosition, const QString& path, QueryText& text,
                                std::size_t slot, const QString& term, bool ignoreCase);
  // The rows a worker found for the file, after the `handedOver` the sink took while it was searched.
  FileOutcome replayAhead(SearchHost& host, const AheadResult& ahead, bool setMode, std::size_t handedOver);
  std::exception_ptr replaySlot(SearchHost& host, const AheadResult& ahead, bool setMode, std::size_t slot,
                                std::size_t handedOver);
  FileOutcome unreadable(SearchHost& host, std::exception_ptr failure);

  RowSink& rows_;
  const FileEntries& list_;
  int count_;
  FileOpener open_;
  // Built for the run's first file and reused while the term and the case stay as they were.
  SearcherCache searchers_;
  // Only for the run: a folder held open afterwards would keep its disk from being unmounted.
  std::unique_ptr<FolderReuse> folders_;
  std::unique_ptr<AheadPlan> plan_;  // ended before the folders
};

}  // namespace ferrowend
