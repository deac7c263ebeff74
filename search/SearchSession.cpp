#include "search/SearchSession.h"

#include "platform/FileReader.h"
#include "platform/FolderReuse.h"
#include "platform/WaitServing.h"
#include "search/AheadPlan.h"
#include "search/FileSearch.h"

#include <QThread>

#include <algorithm>
#include <chrono>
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

// Each row goes to the sink as it is found; a failure of a step is the host's to report.
class SinkRows : public FoundRows {
 public:
  SinkRows(RowSink& rows, SearchHost& host, int position, const QString& path)
      : rows_(rows), host_(host), position_(position), path_(path) {}
  void searchChunk(SearchStep step) override { host_.guard(SearchStage::Matching, step); }
  void add(const ChunkView& chunk, const SnippetRef& snippet) override {
    host_.guard(SearchStage::AddingRow, [&] { rows_.append(chunk, snippet); });
  }
  void restart() override {
    rows_.discard();
    rows_.beginFile(position_, path_);
  }

 private:
  RowSink& rows_;
  SearchHost& host_;
  int position_;
  const QString& path_;
};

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
  host.guard(SearchStage::Reading, [&] { rows_.beginFile(position, path); });
  const FileOutcome outcome = plan_ ? searchAhead(position, path, query, queryComplete, host)
                                    : searchHere(position, path, query, host);
  if (outcome.kind == FileOutcome::Kind::Searched)
    host.guard(SearchStage::Committing, [&] { rows_.commit(); });
  return outcome;
}

FileOutcome SearchSession::unreadable(SearchHost& host, std::exception_ptr failure) {
  host.guard(SearchStage::Reading, [&] { rows_.discard(); });
  return {FileOutcome::Kind::Unreadable, std::move(failure)};
}

FileOutcome SearchSession::searchHere(int position, const QString& path, const SearchQuery& query,
                                      SearchHost& host) {
  SinkRows found(rows_, host, position, path);
  const FileText::Opener open = [this, path]() -> std::unique_ptr<ByteSource> {
    return open_ ? open_(path) : std::make_unique<FileReader>(path);
  };
  FileSearchEnd end;
  try {
    end = SearchFile(path, query, open, searchers_, found);
  } catch (...) {
    return unreadable(host, std::current_exception());
  }
  if (end.openFailure) return unreadable(host, end.openFailure);
  if (end.readFailure) return unreadable(host, end.readFailure);
  return {};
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
  WaitServing(
      [&](std::chrono::milliseconds slice) {
        SearchAhead::Waited waited = plan_->ahead().waitFor(position, slice);
        HandOverFound(host, rows_, waited.found, position, path, handedOver);
        return (ahead = std::move(waited.result)).has_value();
      },
      [&] {
        host.guard(SearchStage::Reading, [&] { host.serveWhileWaiting(); });
        // A stop ends the run before the next file, never inside this one: its rows are still all
        // added, and the files after it are of no use any more.
        if (!stopSeen && host.stopRequested()) {
          stopSeen = true;
          plan_->ahead().dropAfter(position);
        }
      });
  const FileOutcome outcome = handOverAhead(host, *ahead, query.setMode, handedOver);
  plan_->ahead().giveBack(std::move(*ahead));
  return outcome;
}

FileOutcome SearchSession::handOverAhead(SearchHost& host, const AheadResult& ahead, bool setMode,
                                         std::size_t handedOver) {
  // The file cannot be read whatever it is searched for.
  if (ahead.openFailure) return unreadable(host, ahead.openFailure);
  // Made by the sink's own renderer: handed over a block at a time instead of row by row. One term's rows
  // of a file read to its end are all its rows, and nothing comes between them and its commit.
  const bool willCommit = !setMode && !ahead.readFailure;
  ahead.rows.handOver(handedOver, ahead.rows.size(), [&](std::string_view block, std::size_t rows) {
    host.guard(SearchStage::AddingRow, [&] { rows_.appendRendered(block, rows, willCommit); });
  });
  if (ahead.readFailure) return unreadable(host, ahead.readFailure);
  return {};
}

}  // namespace ferrowend
