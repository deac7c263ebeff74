/*
 * Packs rows into three flat stores: each add appends the Value's text to one byte vector, then
 * records an entry holding its offset, its length in characters and the index of its path. The
 * path is stored again only when it differs from the previous row's. Snippets of single-byte
 * chunks are copied as bytes; any other chunk's text is copied as UTF-16 units. clear empties all
 * three stores.
 */
#include "search/ResultsBatch.h"

#include <cstring>

namespace ferrowend {

void ResultsBatch::add(const QString& file, const ChunkView& chunk, const SnippetRef& snippet) {
  Q_ASSERT(snippet.start >= 0 && snippet.length >= 0 && snippet.start + snippet.length <= chunk.size());
  const qsizetype offset = static_cast<qsizetype>(text_.size());
  const bool wide = !chunk.isSingleByte();
  // Two bytes per character when wide: a 40-character snippet takes 80 bytes, or 40 from a
  // single-byte chunk.
  const auto bytes = static_cast<std::size_t>(snippet.length) * (wide ? sizeof(char16_t) : 1);
  text_.resize(text_.size() + bytes);
  if (chunk.isUtf8()) {
    // Kept as UTF-16 units, decoded here; the text's bytes need not be aligned for them.
    if (snippet.length <= SnippetWidth) {
      // A snippet within SnippetWidth is rendered into a stack buffer; a longer one is taken
      // through the chunk's mid.
      char16_t units[SnippetWidth];
      RenderSnippetCharacters(units, chunk, snippet);
      std::memcpy(text_.data() + offset, units, bytes);
    } else {
      std::memcpy(text_.data() + offset, chunk.mid(snippet.start, snippet.length).utf16(), bytes);
    }
  } else if (bytes > 0) {
    const void* from = wide ? static_cast<const void*>(chunk.units().utf16() + snippet.start)
                            : static_cast<const void*>(chunk.bytes().data() + snippet.start);
    std::memcpy(text_.data() + offset, from, bytes);
  }
  Q_ASSERT(snippet.matchStart >= 0 && snippet.matchLength >= 0 &&
           snippet.matchStart + snippet.matchLength <= snippet.length);
  // A start or length above 63 makes both fields 0: a match starting at 70 is recorded as start 0,
  // length 0.
  const bool matchFits = snippet.matchStart <= MatchFieldLimit && snippet.matchLength <= MatchFieldLimit;
  entries_.push_back({offset, pathIndex(file), static_cast<quint32>(snippet.length), snippet.leadingDots,
                      false, false, wide, static_cast<quint8>(matchFits ? snippet.matchStart : 0),
                      static_cast<quint8>(matchFits ? snippet.matchLength : 0)});
}

void ResultsBatch::add(const ResultRow& row) {
  const qsizetype offset = static_cast<qsizetype>(text_.size());
  const auto bytes = static_cast<std::size_t>(row.value.size()) * sizeof(char16_t);
  text_.resize(text_.size() + bytes);
  if (bytes > 0) std::memcpy(text_.data() + offset, row.value.utf16(), bytes);
  // A given row is always wide and verbatim, with no match to show.
  entries_.push_back({offset, pathIndex(row.file), static_cast<quint32>(row.value.size()), false, true,
                      row.ticked, true, 0, 0});
}

quint32 ResultsBatch::pathIndex(const QString& file) {
  // A run adds a file's rows one after another, so the previous row's path is nearly always the one.
  const bool same = !paths_.empty() &&
                    ((paths_.back().constData() == file.constData() && paths_.back().size() == file.size()) ||
                     paths_.back() == file);
  if (!same) paths_.push_back(file);
  return static_cast<quint32>(paths_.size() - 1);
}

void ResultsBatch::clear() {
  paths_.clear();
  entries_.clear();
  text_.clear();
}

}  // namespace ferrowend
