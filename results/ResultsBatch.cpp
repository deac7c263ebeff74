/*
 * Collects result rows into one growing byte buffer, each row a fixed head (length, flags, match
 * start and length) followed by its text, and beside it a run-length list of files with their row
 * counts. Every add reserves room through grow, writes through putHead and sets used_ from the end
 * written, then counts the rows against their file; clear empties both but keeps the buffer.
 */
#include "results/ResultsBatch.h"

#include <algorithm>
#include <new>

namespace ferrowend {

// An upper bound: single-byte text packs to one byte a character, so a snippet of 10 reserves
// HeadSize + 20 bytes while pack may use only HeadSize + 10.
std::size_t ResultsBatch::packedCapacity(const SnippetRef& snippet) {
  return HeadSize + static_cast<std::size_t>(snippet.length) * sizeof(char16_t);
}

char* ResultsBatch::pack(char* out, const ChunkView& chunk, const SnippetRef& snippet) {
  Q_ASSERT(snippet.start >= 0 && snippet.length >= 0 && snippet.start + snippet.length <= chunk.size());
  Q_ASSERT(snippet.matchStart >= 0 && snippet.matchLength >= 0 &&
           snippet.matchStart + snippet.matchLength <= snippet.length);
  const bool wide = !chunk.isSingleByte();
  // A match start or length beyond MatchFieldLimit cannot fit the one-byte fields, so both are
  // stored as 0 rather than one of them truncated.
  const bool matchFits = snippet.matchStart <= MatchFieldLimit && snippet.matchLength <= MatchFieldLimit;
  out = putHead(out, {static_cast<quint32>(snippet.length),
                      static_cast<quint8>((snippet.leadingDots ? LeadingDots : 0) | (wide ? Wide : 0)),
                      static_cast<quint8>(matchFits ? snippet.matchStart : 0),
                      static_cast<quint8>(matchFits ? snippet.matchLength : 0)});
  const auto bytes = static_cast<std::size_t>(snippet.length) * (wide ? sizeof(char16_t) : 1);
  if (chunk.isUtf8()) {
    // Kept as UTF-16 units, decoded here; the text's bytes need not be aligned for them.
    if (snippet.length <= SnippetWidth) {
      char16_t units[SnippetWidth];
      RenderSnippetCharacters(units, chunk, snippet);
      std::memcpy(out, units, bytes);
    } else {
      std::memcpy(out, chunk.mid(snippet.start, snippet.length).utf16(), bytes);
    }
  } else if (bytes > 0) {
    const void* from = wide ? static_cast<const void*>(chunk.units().utf16() + snippet.start)
                            : static_cast<const void*>(chunk.bytes().data() + snippet.start);
    std::memcpy(out, from, bytes);
  }
  return out + bytes;
}

char* ResultsBatch::putHead(char* out, const Head& head) {
  std::memcpy(out, &head.length, sizeof head.length);
  out[4] = static_cast<char>(head.flags);
  out[5] = static_cast<char>(head.matchStart);
  out[6] = static_cast<char>(head.matchLength);
  return out + HeadSize;
}

void ResultsBatch::add(const QString& file, const ChunkView& chunk, const SnippetRef& snippet) {
  char* out = grow(packedCapacity(snippet));
  // Counted from the end pack returns, not from packedCapacity, so reserved bytes that pack left
  // unused are taken by the next row.
  used_ = static_cast<std::size_t>(pack(out, chunk, snippet) - text_.get());
  countRows(file, 1);
}

void ResultsBatch::add(const ResultRow& row) {
  const auto bytes = static_cast<std::size_t>(row.value.size()) * sizeof(char16_t);
  char* out = putHead(grow(HeadSize + bytes),
                      {static_cast<quint32>(row.value.size()),
                       static_cast<quint8>(Verbatim | Wide | (row.ticked ? Ticked : 0)), 0, 0});
  if (bytes > 0) std::memcpy(out, row.value.utf16(), bytes);
  used_ = static_cast<std::size_t>(out + bytes - text_.get());
  countRows(row.file, 1);
}

void ResultsBatch::addPacked(const QString& file, std::string_view rows, std::size_t count) {
  // An empty run adds nothing, not even an entry for its file.
  if (count == 0) return;
  std::memcpy(grow(rows.size()), rows.data(), rows.size());
  used_ += rows.size();
  countRows(file, static_cast<qsizetype>(count));
}

// Room for `bytes` more at the end of the text, which may move.
char* ResultsBatch::grow(std::size_t bytes) {
  if (used_ + bytes > capacity_) {
    // Grows at least twofold: used_ 3000 plus 2000 more with capacity 4096 gives max(5000, 8192,
    // 4096) = 8192.
    const std::size_t capacity = std::max({used_ + bytes, capacity_ * 2, std::size_t(4096)});
    // realloc frees or keeps the old block itself, so text_ lets go of it unfreed below before
    // owning the result.
    void* text = std::realloc(text_.get(), capacity);
    if (!text) throw std::bad_alloc();
    (void)text_.release();
    text_.reset(static_cast<char*>(text));
    capacity_ = capacity;
  }
  return text_.get() + used_;
}

void ResultsBatch::countRows(const QString& file, qsizetype rows) {
  // A run adds a file's rows one after another, so the previous row's path is nearly always the one.
  const bool same =
      !paths_.empty() &&
      ((paths_.back().path.constData() == file.constData() && paths_.back().path.size() == file.size()) ||
       paths_.back().path == file);
  if (same) {
    paths_.back().rows += rows;
  } else {
    paths_.push_back({rows, file});
  }
  rows_ += rows;
}

void ResultsBatch::clear() {
  paths_.clear();
  // The buffer and its capacity stay, so the next batch reuses them without allocating.
  used_ = 0;
  rows_ = 0;
}

}  // namespace ferrowend
