#pragma once

#include "search/AheadRows.h"
#include "search/FileReading.h"
#include "search/SearchQuery.h"
#include "search/SearcherCache.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace ferrowend {

// One file searched ahead, term by term as the run would search it (slot 0 the single term, slot k the
// set's entry k), or given up, to be searched again once the run waits for it.
struct AheadResult {
  bool gaveUp = false;  // stopped, dropped, or over its share of memory
  AheadRows rows;
  // The rows of slot k end at slotEnds[k]; a slot ended by a failure of the reading is the last one.
  std::vector<std::size_t> slotEnds;
  std::exception_ptr openFailure;  // the file could not be opened (or read whole): no slot was searched
  std::exception_ptr readFailure;  // ended the last slot part-way
  // The worker that made it, which frees it when it is small (SearchAhead::giveBack); -1 when made
  // elsewhere.
  int worker = -1;
};

struct AheadLimits {
  // Memory the job may hold: its rows, and the file's text when it is kept for a set.
  std::size_t memory;
  // Tested before each chunk and each piece read.
  std::function<bool()> cancelled;
  // The run waits for this file: it is searched whatever it holds.
  std::function<bool()> needed = [] { return false; };
  // Told true before and false after each open and read of the file, which may block for any time.
  std::function<void(bool)> blocking = [](bool) {};
  // Told after each chunk's rows are in, and after the rows were cleared because the file is searched
  // again from its start (`restarted`).
  std::function<void(AheadRows&, bool restarted)> madeRows = [](AheadRows&, bool) {};
};

// Reads and searches one file, off the run's thread, the way the run does (QueryText). Failures of the
// reading carry the file's name as the run reports them. Given the sink's renderer, the rows are kept as its
// bytes.
AheadResult SearchFileAhead(int filePosition, const QString& path, const SearchQuery& query,
                            const FileOpener& open, SearcherCache& searchers, const AheadLimits& limits,
                            const std::shared_ptr<const RowRenderer>& renderer = nullptr);

}  // namespace ferrowend
