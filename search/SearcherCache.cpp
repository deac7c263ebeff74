/*
 * Gives out one searcher per slot, growing the slot list as needed and rebuilding a slot only when
 * its term or case changed.
 */
#include "search/SearcherCache.h"

namespace ferrowend {

const Searcher& SearcherCache::searcher(std::size_t slot, const QString& term, bool ignoreCase) {
  if (slot >= slots_.size()) slots_.resize(slot + 1);
  std::optional<Entry>& entry = slots_[slot];
  if (!entry || entry->ignoreCase != ignoreCase || entry->term != term) {
    entry.emplace(Entry{term, ignoreCase, Searcher(term, ignoreCase)});
  }
  return entry->searcher;
}

}  // namespace ferrowend
