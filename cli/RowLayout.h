#pragma once

#include "search/RowSink.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace ferrowend::cli {

enum class RowFormat {
  // The results text file's layout: a caption line, then PATH<TAB>SNIPPET<TAB> and CR LF per row. A
  // snippet keeps the page's line breaks, so a row may take several lines: text to read or paste.
  Text,
  // JSON Lines: per row one object {"file_number":N,"path":"…","value":"…"} and a line feed, no caption.
  // Control characters, quotes and backslashes are escaped, so that one line is always one row.
  JsonLines,
};

// The rows of one format, made on any thread, and the caption line that goes before the first row.
class RowLayout : public RowRenderer {
 public:
  // The most bytes the caption line takes.
  virtual std::size_t captionCapacity(std::string_view fileCell) const = 0;
  // The caption line before the first row, whose file cell and whether its value is empty are given.
  virtual char* caption(char* out, std::string_view fileCell, bool valueEmpty) const = 0;
};

std::shared_ptr<const RowLayout> MakeRowLayout(RowFormat format);

}  // namespace ferrowend::cli
