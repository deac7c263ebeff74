#pragma once

#include "search/Searcher.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace ferrowend {

// The searchers of one run, one per slot (the single term, or each entry of a set). A slot keeps its
// searcher while the term and the case it was built for stay the same, and builds a new one otherwise.
class SearcherCache {
 public:
  const Searcher& searcher(std::size_t slot, const QString& term, bool ignoreCase);
  void clear() { slots_.clear(); }

 private:
  struct Entry {
    QString term;
    bool ignoreCase;
    Searcher searcher;
  };
  std::vector<std::optional<Entry>> slots_;
};

}  // namespace ferrowend
