#pragma once

#include "search/ChunkView.h"
#include "search/Snippet.h"

#include <QString>

namespace ferrowend {

// Where the search run puts its rows: the results table in the window, the results text on the command
// line. A file's rows arrive between its beginFile and its commit, or its discard when it failed.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // A run begins: the rows of an earlier run are gone.
  virtual void clear() = 0;
  // Every row until the next beginFile is this file list entry's.
  virtual void beginFile(const QString& path) = 0;
  // One row: the snippet of a match, still in its chunk (valid only during the call).
  virtual void append(const ChunkView& chunk, const SnippetRef& snippet) = 0;
  // The current file's rows are complete.
  virtual void commit() = 0;
  // The current file could not be read to its end: none of its rows are kept.
  virtual void discard() = 0;
};

}  // namespace ferrowend
