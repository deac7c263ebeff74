/*
 * Places a match's snippet in its chunk and writes it with its "..." markers, as UTF-16 or as
 * UTF-8, from a chunk held as Windows-1252 bytes, UTF-8 bytes or UTF-16 units. LocateSnippet fixes
 * the window in UTF-16 positions. Every renderer goes through withMarkers. The UTF-8 paths map
 * those positions onto bytes, where a border may fall inside a four-byte sequence.
 */
#include "search/Snippet.h"

#include "platform/CodePage1252.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ferrowend {
namespace {

template <class Unit>
Unit* putDots(Unit* out) {
  return std::fill_n(out, SnippetDotsSize, Unit('.'));
}

// The marker rule, whatever the characters are written in.
template <class Unit, class Characters>
Unit* withMarkers(Unit* out, bool leadingDots, Characters&& characters) {
  if (leadingDots) out = putDots(out);
  out = characters(out);
  return putDots(out);
}

std::string_view singleBytes(const ChunkView& chunk, const SnippetRef& snippet) {
  return chunk.bytes().substr(static_cast<std::size_t>(snippet.start),
                              static_cast<std::size_t>(snippet.length));
}

// A snippet's characters in a UTF-8 chunk: whole sequences, and a half of a four-byte sequence at either
// end where the snippet's border cuts one.
struct Utf8Span {
  std::string_view whole;
  std::string_view secondHalfOf;  // the sequence whose second unit starts the snippet
  std::string_view firstHalfOf;   // the sequence whose first unit ends it
};

// utf8Place gives the byte where the sequence holding a position begins. When that position is a
// pair's second half, the sequence's four bytes give only a half, so the whole bytes start after
// them and stop before the cut sequence at the far end.
Utf8Span utf8Span(const ChunkView& chunk, const SnippetRef& snippet) {
  // An empty snippet maps to no bytes, so no place is looked up.
  if (snippet.length == 0) return {};
  const std::string_view bytes = chunk.bytes();
  const Utf8Place from = chunk.utf8Place(snippet.start);
  const Utf8Place to = chunk.utf8Place(snippet.start + snippet.length);
  Utf8Span span;
  std::size_t begin = from.byte;
  if (from.secondHalf) {
    span.secondHalfOf = bytes.substr(from.byte, 4);
    begin += 4;
  }
  if (to.secondHalf) span.firstHalfOf = bytes.substr(to.byte, 4);
  span.whole = bytes.substr(begin, to.byte - begin);
  return span;
}

char* putUtf8(char* out, const ChunkView& chunk, const SnippetRef& snippet) {
  if (chunk.isUtf8()) {
    // Bytes copied as they are; a lone half becomes "?", as QString::toUtf8 writes it.
    const Utf8Span span = utf8Span(chunk, snippet);
    if (!span.secondHalfOf.empty()) *out++ = '?';
    out = std::copy(span.whole.begin(), span.whole.end(), out);
    if (!span.firstHalfOf.empty()) *out++ = '?';
    return out;
  }
  if (!chunk.isSingleByte()) {
    return AppendUtf8(out, chunk.units().sliced(snippet.start, snippet.length));
  }
  const std::string_view bytes = singleBytes(chunk, snippet);
  // Most text is ASCII: then the snippet is its own UTF-8, tested eight bytes at a time.
  std::size_t ascii = 0;
  // ascii stops at the first eight-byte word holding a byte of 0x80 or more, or after the last
  // whole word. Every byte from there on, ASCII or not, goes through the loop below one by one.
  // For example, 20 ASCII bytes pass two words, so ascii is 16 and the last 4 bytes go one at a
  // time.
  for (std::uint64_t word = 0; ascii + sizeof word <= bytes.size(); ascii += sizeof word) {
    std::memcpy(&word, bytes.data() + ascii, sizeof word);
    if (word & 0x8080808080808080u) break;
  }
  out = std::copy_n(bytes.data(), ascii, out);
  const auto& utf8 = cp1252::table().utf8;
  for (const char c : bytes.substr(ascii)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      *out++ = c;
    } else {
      // Three bytes copied whatever the size: the capacity allows it, and a fixed copy stays inline.
      std::copy_n(utf8[byte].bytes.data(), 3, out);
      out += utf8[byte].size;
    }
  }
  return out;
}

}  // namespace

// Position 20 gives s of 5, so the snippet starts at index 4 with leading dots and 15 characters
// before the match. Position 10 gives s of -5, so it starts at 0 with no dots and matchStart is 9.
// Position 16 gives s of 1, start 0, and leading dots.
SnippetRef LocateSnippet(qsizetype chunkSize, qsizetype position, qsizetype matchLength) {
  const qsizetype s = position - SnippetLead;
  SnippetRef snippet;
  snippet.leadingDots = s >= 1;
  snippet.start = snippet.leadingDots ? s - 1 : 0;
  // The length is zero when the start lies at or past the chunk's end.
  snippet.length = std::clamp<qsizetype>(chunkSize - snippet.start, 0, SnippetWidth);
  snippet.matchStart = std::clamp<qsizetype>(position - 1 - snippet.start, 0, snippet.length);
  // matchStart is already cut to the snippet's length, so this upper bound is never negative.
  snippet.matchLength = std::clamp<qsizetype>(matchLength, 0, snippet.length - snippet.matchStart);
  return snippet;
}

char16_t* RenderSnippetCharacters(char16_t* out, const ChunkView& chunk, const SnippetRef& snippet) {
  Q_ASSERT(snippet.start >= 0 && snippet.length >= 0 && snippet.start + snippet.length <= chunk.size());
  if (chunk.isSingleByte()) {
    const auto& unicode = cp1252::table().unicode;
    for (const char c : singleBytes(chunk, snippet)) *out++ = unicode[static_cast<unsigned char>(c)];
    return out;
  }
  if (chunk.isUtf8()) {
    const Utf8Span span = utf8Span(chunk, snippet);
    char16_t pair[2];
    // Decoding a cut sequence gives both halves. Only the low half lies inside the snippet at its
    // start, and only the high half at its end.
    if (!span.secondHalfOf.empty()) {
      DecodeValidUtf8(pair, span.secondHalfOf);
      *out++ = pair[1];
    }
    out = DecodeValidUtf8(out, span.whole);
    if (!span.firstHalfOf.empty()) {
      DecodeValidUtf8(pair, span.firstHalfOf);
      *out++ = pair[0];
    }
    return out;
  }
  const QStringView units = chunk.units().sliced(snippet.start, snippet.length);
  return std::copy(units.utf16(), units.utf16() + units.size(), out);
}

char16_t* RenderSnippet(char16_t* out, const ChunkView& chunk, const SnippetRef& snippet) {
  return withMarkers(out, snippet.leadingDots,
                     [&](char16_t* at) { return RenderSnippetCharacters(at, chunk, snippet); });
}

char* RenderSnippetUtf8(char* out, const ChunkView& chunk, const SnippetRef& snippet) {
  Q_ASSERT(snippet.start >= 0 && snippet.length >= 0 && snippet.start + snippet.length <= chunk.size());
  return withMarkers(out, snippet.leadingDots, [&](char* at) { return putUtf8(at, chunk, snippet); });
}

QString RenderSnippet(const ChunkView& chunk, const SnippetRef& snippet) {
  QString value(SnippetValueSize(snippet), Qt::Uninitialized);
  RenderSnippet(reinterpret_cast<char16_t*>(value.data()), chunk, snippet);
  return value;
}

QString SnippetValue(QStringView characters, bool leadingDots) {
  // This is the size SnippetValueSize gives, counted from the characters passed in instead of a
  // snippet's length.
  QString value(characters.size() + (leadingDots ? 2 : 1) * SnippetDotsSize, Qt::Uninitialized);
  withMarkers(reinterpret_cast<char16_t*>(value.data()), leadingDots, [&](char16_t* at) {
    return std::copy(characters.utf16(), characters.utf16() + characters.size(), at);
  });
  return value;
}

QString MakeSnippet(QStringView chunk, qsizetype position) {
  const ChunkView view = ChunkView::fromUtf16(chunk);
  // The match length is zero: the Value needs only the window, not the match's place inside it.
  return RenderSnippet(view, LocateSnippet(view.size(), position, 0));
}

}  // namespace ferrowend
