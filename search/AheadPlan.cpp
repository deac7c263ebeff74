#include "search/AheadPlan.h"

#include "search/AheadTuning.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace ferrowend {

using ahead_tuning::Depth;
using ahead_tuning::Refill;

void AheadPlan::atTurn(const FileEntries& list, int position, int count, bool jobFound,
                       const std::optional<SearchQuery>& observed) {
  const bool queryChanged = observed && (!query_ || *query_ != *observed);
  if (!jobFound || queryChanged) {
    ahead_.dropAfter(position);
    next_ = position + 1;
  }
  if (queryChanged) query_ = std::make_shared<const SearchQuery>(*observed);
  if (!query_) return;
  // Extra reads of the list, outside the front end's own statements: one that fails only ends the
  // queueing, and the front end meets the same failure, and reports it, when it reads that entry itself.
  std::vector<SearchAhead::Entry> files;
  try {
    const int listEnd = std::min(count, list.fileCount());
    const int last = std::min(listEnd, position + Depth);
    next_ = std::max(next_, position + 1);
    if (last - next_ + 1 < Refill && last < listEnd) return;
    for (; next_ <= last; ++next_) files.push_back({next_, list.fileEntry(next_)});
  } catch (const std::exception&) {
  }
  if (!files.empty()) ahead_.queue(files, query_);
}

}  // namespace ferrowend
