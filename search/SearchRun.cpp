#include "search/SearchRun.h"

#include "platform/ErrorTrap.h"
#include "platform/Failure.h"
#include "platform/FolderReuse.h"
#include "search/AheadPlan.h"
#include "search/FileName.h"
#include "search/FileText.h"
#include "search/Searcher.h"
#include "search/TermListFile.h"

#include <QThread>

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

namespace ferrowend {
namespace {

QString text(const char16_t* literal) {
  return QString::fromUtf16(literal);
}

}  // namespace

SearchThreads SearchThreads::everyCore() {
  return SearchThreads{std::max(QThread::idealThreadCount(), 2)};
}

// The file at its turn, and what the run read for it, which the work ahead is checked against.
struct SearchRun::CurrentFile {
  QString path;
  FileText::Reading reading = FileText::Reading::Whole;
  std::optional<FileText> text;

  std::optional<bool> setMode;
  QStringList terms;
  std::optional<bool> ignoreCase;

  std::optional<AheadQuery> observed() const {
    if (!setMode || (!terms.isEmpty() && !ignoreCase)) return std::nullopt;
    return AheadQuery{*setMode, ignoreCase.value_or(false), terms};
  }
};

void SearchRun::press() {
  ErrorTrap trap(FormLocation("PushButton7_Click"), port_);
  trap.line(100, [&] { stopRequested_ = false; });
  if (trap.test(102, [&] { return port_.startCaption() == text(StopSearchingCaption); })) {
    requestStop(trap);
    return;
  }
  if (trap.test(116, [&] {
        return port_.optionValue(SearchOption::SearchForThis) && TrimSpaces(port_.termText()).isEmpty();
      })) {
    trap.line(118, [&] { port_.showMessage(text(BlankTermMessage)); });
    return;
  }
  if (trap.test(120, [&] { return port_.fileCount() == 0; })) {
    trap.line(220, [&] { port_.showMessage(text(NoFilesMessage)); });
    trap.line(222, [&] { port_.setStartCaption(text(StartSearchingCaption)); });
    return;
  }
  trap.line(122, [&] { port_.setStartCaption(text(StopSearchingCaption)); });
  trap.line(124, [&] { port_.setPointer(Pointer::Busy); });
  trap.line(126, [&] { rows_.clear(); });
  searchers_.clear();
  int count = 0;
  trap.line(128, [&] { count = port_.fileCount(); });

  // Local to this press: a press made during a yield never shares the work ahead of the run it stops.
  std::optional<AheadPlan> plan;
  // Only for the run: a folder held open afterwards would keep its disk from being unmounted.
  const FolderReuse folders;
  if (threads_.count > 1) {
    try {
      plan.emplace(std::min({threads_.count, count, SearchThreads::Most}), threads_.aheadBudget, open_,
                   rows_.renderer());
    } catch (const std::system_error&) {
      // The system gives no thread at all: the run reads the files itself.
    }
  }
  for (int i = 1; i <= count; ++i) {
    if (trap.test(130, [&] { return stopRequested_; })) break;
    CurrentFile file;
    bool hasPath = false;
    trap.line(132, [&] {
      if (i <= port_.fileCount()) {
        file.path = port_.fileEntry(i);
        hasPath = true;
      }
      if (hasPath) rows_.beginFile(file.path);
    });
    // A position that no longer exists (entries removed during the run) is skipped.
    if (!hasPath) {
      if (plan) plan->atTurn(port_, i, count, false, std::nullopt);
      continue;
    }
    trap.line(134, [&] { port_.setProgressValue(static_cast<double>(i) / port_.fileCount() * 100.0); });
    trap.line(136, [&] { port_.setProgressText(u"Processing: " + GetFileNameFromPath(file.path)); });
    trap.line(138, [&] { port_.processPendingEvents(); });
    trap.line(140, [&] { port_.setPointer(Pointer::Busy); });
    if (plan) {
      if (!searchAhead(trap, file, i, count, *plan)) break;
      continue;
    }
    trap.line(UnreadableFileLine, [&] {
      file.reading = port_.optionValue(SearchOption::SearchForThis) ? FileText::Reading::Streamed
                                                                    : FileText::Reading::Whole;
      openText(file);
    });
    searchFile(trap, file);
  }
  // Nothing searched ahead outlives the run.
  plan.reset();

  trap.line(212, [&] { port_.setPointer(Pointer::Default); });
  trap.line(214, [&] { port_.setProgressValue(0); });
  trap.line(216, [&] { port_.setProgressText(text(IdleProgressText)); });
  if (trap.test(218, [&] { return !stopRequested_; })) {
    trap.line(218, [&] { port_.showMessage(text(DoneMessage)); });
  }
  trap.line(222, [&] { port_.setStartCaption(text(StartSearchingCaption)); });
}

void SearchRun::requestStop(ErrorTrap& trap) {
  trap.line(104, [&] { stopRequested_ = true; });
  trap.line(106, [&] { port_.setPointer(Pointer::Default); });
  trap.line(108, [&] { port_.setProgressValue(0); });
  trap.line(110, [&] { port_.setProgressText(text(IdleProgressText)); });
  trap.line(112, [&] { port_.setStartCaption(text(StartSearchingCaption)); });
}

// One term reads the file as it searches; several terms search the same text once each, so it is read
// whole. Throws the failure, naming the file, when it cannot be opened or read.
void SearchRun::openText(CurrentFile& file) {
  ReadNamingFile(file.path, [&] {
    if (open_) {
      // Opened again when a streamed reading needs a second one, as a file on disk is.
      file.text.emplace(FileText::Opener([this, entry = file.path] { return open_(entry); }), file.reading);
    } else {
      file.text.emplace(file.path, file.reading);
    }
  });
}

void SearchRun::searchFile(ErrorTrap& trap, CurrentFile& file) {
  std::exception_ptr readFailure;
  if (trap.test(144, [&] { return port_.optionValue(SearchOption::SearchForThis); })) {
    file.setMode = false;
    QString term;
    trap.line(148, [&] { term = port_.termText(); });
    file.terms = {term};
    if (file.text) readFailure = searchSlot(trap, file, 0, term, SingleTermLines);
  } else if (trap.test(174, [&] { return port_.optionValue(SearchOption::SearchForMultiple); })) {
    file.setMode = true;
    int entries = 0;
    trap.line(176, [&] { entries = port_.setCount(); });
    for (int k = 0; k < entries && !readFailure; ++k) {
      QString term;
      trap.line(178, [&] { term = port_.setEntry(k); });
      file.terms.append(term);
      if (file.text) readFailure = searchSlot(trap, file, static_cast<std::size_t>(k), term, SetLines);
    }
  }
  finishFile(trap, readFailure);
}

// A file read part-way is a file that cannot be read: reported where it is read, and none of its rows
// are kept.
void SearchRun::finishFile(ErrorTrap& trap, const std::exception_ptr& readFailure) {
  if (readFailure) {
    trap.line(UnreadableFileLine, [&] {
      rows_.discard();
      std::rethrow_exception(readFailure);
    });
  }
  trap.line(210, [&] { rows_.commit(); });
}

// The statements of the file's search as on one thread, but the file is read and searched by a worker
// while the run serves its front end; the rows found are handed over at the statements that would have
// appended them.
bool SearchRun::searchAhead(ErrorTrap& trap, CurrentFile& file, int position, int count, AheadPlan& plan) {
  const SearchLines* lines = &SingleTermLines;
  if (trap.test(144, [&] { return port_.optionValue(SearchOption::SearchForThis); })) {
    file.setMode = false;
    QString term;
    trap.line(148, [&] { term = port_.termText(); });
    file.terms = {term};
    trap.line(lines->chunkLoop, [&] { file.ignoreCase = port_.optionValue(SearchOption::IgnoreCase); });
  } else if (trap.test(174, [&] { return port_.optionValue(SearchOption::SearchForMultiple); })) {
    file.setMode = true;
    lines = &SetLines;
    int entries = 0;
    trap.line(176, [&] { entries = port_.setCount(); });
    for (int k = 0; k < entries; ++k) {
      QString term;
      trap.line(178, [&] { term = port_.setEntry(k); });
      file.terms.append(term);
      trap.line(lines->chunkLoop, [&] { file.ignoreCase = port_.optionValue(SearchOption::IgnoreCase); });
    }
  }
  // With neither mode the file is read whole and nothing is searched, as a set without entries.
  const AheadQuery query{file.setMode.value_or(true), file.ignoreCase.value_or(false), file.terms};
  const bool jobFound = plan.ahead().want(position, file.path, query);
  plan.atTurn(port_, position, count, jobFound, file.observed());

  std::optional<AheadResult> ahead;
  std::size_t handedOver = 0;  // rows of the file the sink took while it was searched
  int slicesSinceStop = 0;
  while (true) {
    SearchAhead::Waited waited = plan.ahead().waitFor(position, WaitSlice);
    handOverFound(trap, waited.found, file.path, *lines, handedOver);
    if ((ahead = std::move(waited.result))) break;
    trap.line(UnreadableFileLine, [&] { port_.serveWhileWaiting(); });
    // A file that takes longer than the grace is left unread: a stop must not wait for a large file or
    // a stalled disk.
    if (stopRequested_ && ++slicesSinceStop > StopGraceSlices) {
      trap.line(210, [&] { rows_.discard(); });
      return false;
    }
  }
  // The file cannot be read whatever it is searched for: reported as the reading on one thread reports it.
  if (ahead->openFailure) {
    trap.line(UnreadableFileLine, [&] { std::rethrow_exception(ahead->openFailure); });
    finishFile(trap, nullptr);
    return true;
  }
  std::exception_ptr readFailure;
  for (std::size_t slot = 0; slot < ahead->slotEnds.size(); ++slot) {
    readFailure = replayAhead(trap, *ahead, query.setMode, slot, *lines, handedOver);
  }
  finishFile(trap, readFailure);
  return true;
}

std::exception_ptr SearchRun::searchSlot(ErrorTrap& trap, CurrentFile& file, std::size_t slot,
                                         const QString& term, const SearchLines& lines) {
  bool ignoreCase = false;
  trap.line(lines.chunkLoop, [&] { ignoreCase = port_.optionValue(SearchOption::IgnoreCase); });
  file.ignoreCase = ignoreCase;
  return searchTerm(trap, file.path, *file.text, slot, term, ignoreCase, lines);
}

// Rows found while the file is still searched may yet be taken back: its end is not known.
void SearchRun::handOverFound(ErrorTrap& trap, const std::vector<AheadRows::Found>& found,
                              const QString& path, const SearchLines& lines, std::size_t& handedOver) {
  for (const AheadRows::Found& rows : found) {
    if (rows.restart) {
      handedOver = 0;
      trap.line(lines.appendRow, [&] {
        rows_.discard();
        rows_.beginFile(path);
      });
    } else {
      handedOver += rows.rows;
      trap.line(lines.appendRow, [&] {
        rows_.appendRendered(std::string_view(rows.bytes.get(), rows.size), rows.rows, false);
      });
    }
  }
}

std::exception_ptr SearchRun::replayAhead(ErrorTrap& trap, const AheadResult& ahead, bool setMode,
                                          std::size_t slot, const SearchLines& lines,
                                          std::size_t handedOver) {
  const std::size_t from = std::max(slot == 0 ? 0 : ahead.slotEnds[slot - 1], handedOver);
  const std::size_t to = ahead.slotEnds[slot];
  if (ahead.rows.rendered()) {
    // Made by the sink's own renderer: handed over a block at a time instead of row by row. One term's
    // rows of a file read to its end are all its rows, and nothing comes between them and its commit.
    const bool willCommit = !setMode && !ahead.readFailure;
    if (to > from)
      trap.line(lines.appendRow, [&] {
        ahead.rows.handOver(from, to, [&](std::string_view block, std::size_t rows) {
          rows_.appendRendered(block, rows, willCommit);
        });
      });
  } else {
    ahead.rows.replay(from, to, [&](const ChunkView& chunk, const SnippetRef& snippet) {
      trap.line(lines.appendRow, [&] { rows_.append(chunk, snippet); });
    });
  }
  return slot + 1 == ahead.slotEnds.size() ? ahead.readFailure : nullptr;
}

std::exception_ptr SearchRun::searchTerm(ErrorTrap& trap, const QString& path, FileText& fileText,
                                         std::size_t slot, const QString& term, bool ignoreCase,
                                         const SearchLines& lines) {
  const Searcher& searcher = searchers_.searcher(slot, term, ignoreCase);
  const int searchLine = ignoreCase ? lines.ignoreCaseSearch : lines.exactSearch;
  // Every statement inside the chunk loop has its own trap line, so what leaves the loop is a failure
  // of the reading.
  const ChunkVisitor visitChunk = [&](const ChunkView& chunk) {
    trap.line(searchLine, [&] {
      searcher.forEachMatch(chunk, [&](qsizetype position) {
        trap.line(lines.appendRow,
                  [&] { rows_.append(chunk, LocateSnippet(chunk.size(), position, term.size())); });
      });
    });
  };
  // A file served as UTF-8 that proves not to be UTF-8 further on is served again from its start.
  const FileText::Restart restart = [&] {
    rows_.discard();
    rows_.beginFile(path);
  };
  std::exception_ptr readFailure;
  try {
    ReadNamingFile(path, [&] {
      fileText.forEachChunk(visitChunk, restart,
                            {[&](std::string_view bytes) { return searcher.mayOccurIn(bytes); }, searcher.mostBytes()});
    });
  } catch (...) {
    readFailure = std::current_exception();
  }
  return readFailure;
}

}  // namespace ferrowend
