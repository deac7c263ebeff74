#pragma once

#include "search/ChunkView.h"
#include "search/ResultRow.h"
#include "search/Snippet.h"

#include <QString>

#include <vector>

namespace ferrowend {

class ResultsTableModel;

// Rows on their way into the results table (a file's, or several files'), which takes them in one
// insertion. Adding a row allocates nothing once the batch has grown: a reused batch keeps its capacity.
// A snippet of single-byte text is kept as its bytes, one per character; other text as UTF-16 units.
class ResultsBatch {
 public:
  // The largest match start or length a row keeps; a snippet's are far below it.
  static constexpr qsizetype MatchFieldLimit = 63;

  // The Value is the snippet with its "..." markers, as RenderSnippet gives it.
  void add(const QString& file, const ChunkView& chunk, const SnippetRef& snippet);
  // The Value is the row's text as given, no markers added; the tick is kept.
  void add(const ResultRow& row);
  qsizetype size() const { return static_cast<qsizetype>(entries_.size()); }
  bool isEmpty() const { return entries_.empty(); }

 private:
  friend class ResultsTableModel;

  struct Entry {
    qsizetype offset;  // into text_
    quint32 path;      // into paths_
    quint32 length;
    bool leadingDots;
    bool verbatim;  // the text is the whole Value: no markers to add
    bool ticked;
    bool wide;  // the text is UTF-16 units, two bytes each; else Windows-1252 bytes
    // The match within the text, for display. A snippet's fits; one that would not is dropped.
    quint8 matchStart;
    quint8 matchLength;
  };

  quint32 pathIndex(const QString& file);
  const char* bytes(const Entry& entry) const { return text_.data() + entry.offset; }
  void clear();

  std::vector<QString> paths_;
  std::vector<Entry> entries_;
  std::vector<char> text_;
};

}  // namespace ferrowend
