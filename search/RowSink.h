#pragma once

#include "search/ChunkView.h"
#include "search/Snippet.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ferrowend {

// Makes rows into the very bytes a sink's append would make of them, on any thread: it keeps no state.
class RowRenderer {
 public:
  virtual ~RowRenderer() = default;
  // What every row of the file list entry carries (its 1-based position and its path), made once for
  // the file.
  virtual std::string fileCell(int position, const QString& path) const = 0;
  // The most bytes one row of that file can take.
  virtual std::size_t rowCapacity(std::string_view fileCell, const SnippetRef& snippet) const = 0;
  // Writes one row into `out`, which has room for rowCapacity bytes, and returns the end of the row.
  virtual char* render(char* out, std::string_view fileCell, const ChunkView& chunk,
                       const SnippetRef& snippet) const = 0;
};

// Where the search run puts its rows: the results table in the window, the results text on the command
// line. A file's rows arrive between its beginFile and its commit, or its discard when it failed.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // A run begins: the rows of an earlier run are gone.
  virtual void clear() = 0;
  // Every row until the next beginFile is this file list entry's: the one at this 1-based position.
  virtual void beginFile(int position, const QString& path) = 0;
  // One row: the snippet of a match, still in its chunk (valid only during the call).
  virtual void append(const ChunkView& chunk, const SnippetRef& snippet) = 0;
  // Rows may be made ahead, off the run's thread, by this renderer and handed over by appendRendered;
  // null when the sink takes its rows only one by one, and then appendRendered is never called.
  virtual std::shared_ptr<const RowRenderer> renderer() const = 0;
  // `rows` rows of the current file as its renderer made them, back to back (valid only during the call).
  // `willCommit`: the file was read to its end and its commit follows with no discard between, so the
  // sink need not be able to take these rows back.
  virtual void appendRendered(std::string_view block, std::size_t rows, bool willCommit) = 0;
  // The current file's rows are complete.
  virtual void commit() = 0;
  // The current file could not be read to its end: none of its rows are kept.
  virtual void discard() = 0;
};

}  // namespace ferrowend
