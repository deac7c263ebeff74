#include "search/SearchSession.h"

#include "platform/FileReader.h"
#include "platform/FolderReuse.h"
#include "search/AheadPlan.h"
#include "search/AheadTuning.h"
#include "search/QueryText.h"
#include "search/Searcher.h"

#include <QThread>

#include <algorithm>
#include <system_error>
#include <utility>

namespace ferrowend {
namespace {

// Rows found while the file is still searched may yet be taken back: its end is not known.
void HandOverFound(SearchHost& host, RowSink& rows, const std::vector<AheadRows::Found>& found, int position,
                   const QString& path, std::size_t& handedOver) {
  for (const AheadRows::Found& part : found) {
    if (part.restart) {
      handedOver = 0;
      host.guard(SearchStage::AddingRow, [&] {
        rows.discard();
        rows.beginFile(position, path);
      });
    } else {
      handedOver += part.rows;
      host.guard(SearchStage::AddingRow, [&] {
        rows.appendRendered(std::string_view(part.bytes.get(), part.size), part.rows, false);
      });
    }
  }
}

}  // namespace

SearchThreads SearchThreads::everyCore() {
  return SearchThreads{std::max(QThread::idealThreadCount(), 2)};
}

SearchSession::SearchSession(RowSink& rows, const FileEntries& list, int count, const FileOpener& open,
                             SearchThreads threads)
    : rows_(rows), list_(list), count_(count), open_(open), folders_(std::make_unique<FolderReuse>()) {
  if (threads.count > 1) {
    try {
      plan_ = std::make_unique<AheadPlan>(std::min({threads.count, count, SearchThreads::Most}),
                                          threads.aheadBudget, open_, rows_.renderer());
    } catch (const std::system_error&) {
      // The system gives no thread at all: the run reads the files itself.
    }
  }
}

SearchSession::~SearchSession() = default;

void SearchSession::skip(int position) {
  if (plan_) plan_->atTurn(list_, position, count_, false, std::nullopt);
}

FileOutcome SearchSession::search(int position, const QString& path, const SearchQuery& query,
                                  bool queryComplete, SearchHost& host) {
  return plan_ ? searchAhead(position, path, query, queryComplete, host)
               : searchHere(position, path, query, host);
}

FileOutcome SearchSession::unreadable(SearchHost& host, std::exception_ptr failure) {
  host.guard(SearchStage::Reading, [&] { rows_.discard(); });
  return {FileOutcome::Kind::Unreadable, std::move(failure)};
}

FileOutcome SearchSession::searchHere(int position, const QString& path, const SearchQuery& query,
                                      SearchHost& host) {
  std::optional<QueryText> text;
  const FileText::Opener open = [this, path]() -> std::unique_ptr<ByteSource> {
    return open_ ? open_(path) : std::make_unique<FileReader>(path);
  };
  try {
    ReadNamingFile(path, [&] { text.emplace(open, query.setMode); });
  } catch (...) {
    return unreadable(host, std::current_exception());
  }
  for (qsizetype k = 0; k < query.terms.size(); ++k) {
    if (std::exception_ptr failure = searchTerm(host, position, path, *text, static_cast<std::size_t>(k),
                                                query.terms[k], query.ignoreCase)) {
      return unreadable(host, std::move(failure));
    }
  }
  return {};
}

std::exception_ptr SearchSession::searchTerm(SearchHost& host, int filePosition, const QString& path,
                                             QueryText& text, std::size_t slot, const QString& term,
                                             bool ignoreCase) {
  const Searcher& searcher = searchers_.searcher(slot, term, ignoreCase);
  // Every step inside the chunk loop is guarded, so what leaves the loop is a failure of the reading.
  const ChunkVisitor visitChunk = [&](const ChunkView& chunk) {
    host.guard(SearchStage::Matching, [&] {
      searcher.forEachMatch(chunk, [&](qsizetype position) {
        host.guard(SearchStage::AddingRow,
                   [&] { rows_.append(chunk, LocateSnippet(chunk.size(), position, term.size())); });
      });
    });
  };
  // A file served as UTF-8 that proves not to be UTF-8 further on is served again from its start.
  FileText::Restart restart;
  if (text.mayRestart(slot)) {
    restart = [&] {
      rows_.discard();
      rows_.beginFile(filePosition, path);
    };
  }
  try {
    ReadNamingFile(path, [&] {
      text.forTerm(slot).forEachChunk(
          visitChunk, restart,
          {[&](std::string_view bytes) { return searcher.mayOccurIn(bytes); }, searcher.mostBytes()});
    });
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

// The file is read and searched by a worker while the front end is served; the rows found are handed
// over as they would have been appended.
FileOutcome SearchSession::searchAhead(int position, const QString& path, const SearchQuery& query,
                                       bool queryComplete, SearchHost& host) {
  const bool jobFound = plan_->ahead().want(position, path, query);
  plan_->atTurn(list_, position, count_, jobFound, queryComplete ? std::optional(query) : std::nullopt);

  std::optional<AheadResult> ahead;
  std::size_t handedOver = 0;  // rows of the file the sink took while it was searched
  bool stopSeen = false;
  while (true) {
    SearchAhead::Waited waited = plan_->ahead().waitFor(position, ahead_tuning::WaitSlice);
    HandOverFound(host, rows_, waited.found, position, path, handedOver);
    if ((ahead = std::move(waited.result))) break;
    host.guard(SearchStage::Reading, [&] { host.serveWhileWaiting(); });
    // A stop ends the run before the next file, never inside this one: its rows are still all added,
    // and the files after it are of no use any more.
    if (!stopSeen && host.stopRequested()) {
      stopSeen = true;
      plan_->ahead().dropAfter(position);
    }
  }
  const FileOutcome outcome = replayAhead(host, *ahead, query.setMode, handedOver);
  plan_->ahead().giveBack(std::move(*ahead));
  return outcome;
}

FileOutcome SearchSession::replayAhead(SearchHost& host, const AheadResult& ahead, bool setMode,
                                       std::size_t handedOver) {
  // The file cannot be read whatever it is searched for.
  if (ahead.openFailure) return unreadable(host, ahead.openFailure);
  std::exception_ptr readFailure;
  for (std::size_t slot = 0; slot < ahead.slotEnds.size(); ++slot) {
    readFailure = replaySlot(host, ahead, setMode, slot, handedOver);
  }
  if (readFailure) return unreadable(host, std::move(readFailure));
  return {};
}

std::exception_ptr SearchSession::replaySlot(SearchHost& host, const AheadResult& ahead, bool setMode,
                                             std::size_t slot, std::size_t handedOver) {
  const std::size_t from = std::max(slot == 0 ? 0 : ahead.slotEnds[slot - 1], handedOver);
  const std::size_t to = ahead.slotEnds[slot];
  if (ahead.rows.rendered()) {
    // Made by the sink's own renderer: handed over a block at a time instead of row by row. One term's
    // rows of a file read to its end are all its rows, and nothing comes between them and its commit.
    const bool willCommit = !setMode && !ahead.readFailure;
    if (to > from)
      host.guard(SearchStage::AddingRow, [&] {
        ahead.rows.handOver(from, to, [&](std::string_view block, std::size_t rows) {
          rows_.appendRendered(block, rows, willCommit);
        });
      });
  } else {
    ahead.rows.replay(from, to, [&](const ChunkView& chunk, const SnippetRef& snippet) {
      host.guard(SearchStage::AddingRow, [&] { rows_.append(chunk, snippet); });
    });
  }
  return slot + 1 == ahead.slotEnds.size() ? ahead.readFailure : nullptr;
}

}  // namespace ferrowend
