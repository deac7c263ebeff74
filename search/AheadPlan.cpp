#include "search/AheadPlan.h"

#include <algorithm>
#include <exception>

namespace ferrowend {
namespace {

// Far enough that the workers never wait for the run while files are small; the memory budget, not
// this, bounds what large files hold.
constexpr int Depth = 64;

}  // namespace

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
  try {
    const int last = std::min({count, list.fileCount(), position + Depth});
    for (next_ = std::max(next_, position + 1); next_ <= last; ++next_) {
      ahead_.queue(next_, list.fileEntry(next_), query_);
    }
  } catch (const std::exception&) {
  }
}

}  // namespace ferrowend
