#pragma once

#include "search/SearchAhead.h"
#include "search/SearchHost.h"

#include <memory>
#include <optional>

namespace ferrowend {

// The run's side of searching ahead: which positions are queued, and for what. The run tells it, at
// each file's turn, what it read for that file and whether the file's job was the one it found; a
// changed list or query drops the work ahead, which is queued afresh from the next position.
class AheadPlan {
 public:
  AheadPlan(int workers, std::size_t budget, FileOpener open, std::shared_ptr<const RowRenderer> renderer)
      : ahead_(workers, budget, std::move(open), std::move(renderer)) {}

  SearchAhead& ahead() { return ahead_; }
  // `observed`: the mode, case and terms read for the file at `position`, when the run read them all.
  // Called before the run waits for the file, so that the files after it are searched meanwhile.
  void atTurn(const FileEntries& list, int position, int count, bool jobFound,
              const std::optional<SearchQuery>& observed);

 private:
  SearchAhead ahead_;
  std::shared_ptr<const SearchQuery> query_;
  int next_ = 0;  // the first position not queued yet
};

}  // namespace ferrowend
