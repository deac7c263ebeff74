#pragma once

#include "search/ChunkView.h"
#include "search/ResultRow.h"
#include "search/Snippet.h"

#include <QString>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace ferrowend {

class ResultsTableModel;

// Rows on their way into the results table (a file's, or several files'), which takes them in one
// insertion. Each row is packed as a small head followed by its text, so rows packed on another thread
// join a batch in one copy. Adding a row allocates nothing once the batch has grown: a reused batch keeps
// its capacity. A snippet of single-byte text is kept as its bytes, one per character; other text as
// UTF-16 units.
class ResultsBatch {
 public:
  // The largest match start or length a row keeps; a snippet's are far below it.
  static constexpr qsizetype MatchFieldLimit = 63;

  // The Value is the snippet with its "..." markers, as RenderSnippet gives it.
  void add(const QString& file, const ChunkView& chunk, const SnippetRef& snippet);
  // The Value is the row's text as given, no markers added; the tick is kept.
  void add(const ResultRow& row);
  // `count` rows of `file` packed by pack() one after another, on any thread.
  void addPacked(const QString& file, std::string_view rows, std::size_t count);
  qsizetype size() const { return rows_; }
  bool isEmpty() const { return rows_ == 0; }

  // The most bytes pack() takes for a snippet.
  static std::size_t packedCapacity(const SnippetRef& snippet);
  // Packs the snippet's row at `out`, which has room for packedCapacity bytes; returns the row's end.
  static char* pack(char* out, const ChunkView& chunk, const SnippetRef& snippet);

 private:
  friend class ResultsTableModel;

  enum Flag : quint8 { LeadingDots = 1, Verbatim = 2, Ticked = 4, Wide = 8 };
  struct Head {
    quint32 length;  // in characters
    quint8 flags;
    // The match within the text, for display. A snippet's fits; one that would not is dropped.
    quint8 matchStart;
    quint8 matchLength;
  };
  static constexpr std::size_t HeadSize = sizeof(quint32) + 3;
  // The next `rows` rows are this path's.
  struct PathRun {
    qsizetype rows;
    QString path;
  };
  struct FreeText {
    void operator()(char* text) const { std::free(text); }
  };

  static char* putHead(char* out, const Head& head);
  char* grow(std::size_t bytes);
  void countRows(const QString& file, qsizetype rows);
  void clear();

  // Calls row(path, head, text) for each row in order.
  template <typename RowVisitor>
  void forEachRow(RowVisitor&& row) const {
    const char* at = text_.get();
    for (const PathRun& run : paths_) {
      for (qsizetype i = 0; i < run.rows; ++i) {
        Head head;
        std::memcpy(&head.length, at, sizeof head.length);
        head.flags = static_cast<quint8>(at[4]);
        head.matchStart = static_cast<quint8>(at[5]);
        head.matchLength = static_cast<quint8>(at[6]);
        at += HeadSize;
        row(run.path, head, at);
        at += std::size_t(head.length) * (head.flags & Wide ? sizeof(char16_t) : 1);
      }
    }
  }

  std::vector<PathRun> paths_;
  std::unique_ptr<char[], FreeText> text_;
  std::size_t used_ = 0;
  std::size_t capacity_ = 0;
  qsizetype rows_ = 0;
};

}  // namespace ferrowend
