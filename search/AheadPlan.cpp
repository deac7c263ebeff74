#include "search/AheadPlan.h"

#include <algorithm>

namespace ferrowend {
namespace {

// Far enough that the workers never wait for the run while files are small; the memory budget, not
// this, bounds what large files hold.
constexpr int Depth = 64;

}  // namespace

void AheadPlan::atTurn(SearchPort& port, int position, int count, bool jobFound,
                       const std::optional<AheadQuery>& observed) {
  const bool queryChanged = observed && (!query_ || *query_ != *observed);
  if (!jobFound || queryChanged) {
    ahead_.dropAfter(position);
    next_ = position + 1;
  }
  if (queryChanged) query_ = std::make_shared<const AheadQuery>(*observed);
  if (!query_) return;
  // Extra reads of the list, outside the designed statements: one that fails only ends the queueing.
  try {
    const int last = std::min({count, port.fileCount(), position + Depth});
    for (next_ = std::max(next_, position + 1); next_ <= last; ++next_) {
      ahead_.queue(next_, port.fileEntry(next_), query_);
    }
  } catch (...) {
  }
}

}  // namespace ferrowend
