#include "search/Snippet.h"

#include "platform/CodePage1252.h"
#include "platform/Utf8Text.h"

#include <algorithm>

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

char* putUtf8(char* out, const ChunkView& chunk, const SnippetRef& snippet) {
  if (!chunk.isSingleByte()) {
    return AppendUtf8(out, chunk.units().sliced(snippet.start, snippet.length));
  }
  const auto& utf8 = cp1252::table().utf8;
  for (const char c : singleBytes(chunk, snippet)) {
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

SnippetRef LocateSnippet(qsizetype chunkSize, qsizetype position, qsizetype matchLength) {
  const qsizetype s = position - SnippetLead;
  SnippetRef snippet;
  snippet.leadingDots = s >= 1;
  snippet.start = snippet.leadingDots ? s - 1 : 0;
  snippet.length = std::clamp<qsizetype>(chunkSize - snippet.start, 0, SnippetWidth);
  snippet.matchStart = std::clamp<qsizetype>(position - 1 - snippet.start, 0, snippet.length);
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
  QString value(characters.size() + (leadingDots ? 2 : 1) * SnippetDotsSize, Qt::Uninitialized);
  withMarkers(reinterpret_cast<char16_t*>(value.data()), leadingDots, [&](char16_t* at) {
    return std::copy(characters.utf16(), characters.utf16() + characters.size(), at);
  });
  return value;
}

QString MakeSnippet(QStringView chunk, qsizetype position) {
  const ChunkView view = ChunkView::fromUtf16(chunk);
  return RenderSnippet(view, LocateSnippet(view.size(), position, 0));
}

}  // namespace ferrowend
