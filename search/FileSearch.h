#pragma once

#include "search/ChunkView.h"
#include "search/FileText.h"
#include "search/SearchHost.h"
#include "search/SearchQuery.h"
#include "search/Snippet.h"

#include <QString>

#include <cstddef>
#include <exception>

namespace ferrowend {

class SearcherCache;

// Where one file's search puts what it finds. The run's own thread hands each row to its sink; a worker
// keeps the rows for the run and gives up when it is stopped or holds too much.
class FoundRows {
 public:
  virtual ~FoundRows() = default;
  // The file is open; `kept`: its bytes were read whole, to be searched once for each entry of a set.
  virtual void opened(bool kept) { (void)kept; }
  // Looks for the term in one chunk: `step` finds its rows. A worker may throw here to give up.
  virtual void searchChunk(SearchStep step) = 0;
  // One row: the snippet of a match, still in its chunk (valid only during the call).
  virtual void add(const ChunkView& chunk, const SnippetRef& snippet) = 0;
  // The rows found so far are void: the file proved not to be UTF-8 and is served again from its start.
  virtual void restart() = 0;
};

// How one file's search ended. With neither failure, every term was looked for.
struct FileSearchEnd {
  std::exception_ptr openFailure;  // the file could not be opened: no term was looked for
  std::exception_ptr readFailure;  // the reading failed part-way: the terms after it were not looked for
};

// Reads the file once per term of the query, in the query's order, streaming it in flat memory (a small
// file of a set is kept whole for its entries), and puts the rows in `found`. Failures of the reading name
// the file; anything `found` throws passes through.
FileSearchEnd SearchFile(const QString& path, const SearchQuery& query, const FileText::Opener& open,
                         SearcherCache& searchers, FoundRows& found);

}  // namespace ferrowend
