// The occurrence search and the snippet against a naive search of every position: exact and ignoring
// case, on single-byte chunks, on decoded (UTF-16) chunks and on the same text's UTF-8 bytes.
#include "FuzzCheck.h"
#include "platform/CodePage1252.h"
#include "search/Searcher.h"
#include "search/Snippet.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ferrowend;

// Small alphabets make matches common. The term's also holds letters that Windows-1252 lacks but whose
// lower case it has (the Kelvin sign, capital I with a dot); the single-byte text's has only its own.
constexpr std::u16string_view TermAlphabet =
    u"aAbB\u00E9\u00C9\u0160\u0161\u0178\u00FF\u00DF\u212A\u0130kK \r\n";
constexpr std::u16string_view SingleByteAlphabet = u"aAbB\u00E9\u00C9\u0160\u0161\u0178\u00FF\u00DFkK \r\n";

QChar characterOf(std::uint8_t byte, bool small, std::u16string_view alphabet) {
  return small ? QChar(alphabet[byte % alphabet.size()]) : QChar(cp1252::toUnicode(byte));
}

// The rule written out: a position matches when each character of the term equals the chunk's
// character there, both lower-cased one character to one character when case is ignored.
std::vector<qsizetype> naivePositions(const QString& chunk, const QString& term, bool ignoreCase) {
  auto fold = [&](QChar ch) { return ignoreCase ? ch.toLower() : ch; };
  std::vector<qsizetype> positions;
  for (qsizetype at = 0; at + term.size() <= chunk.size(); ++at) {
    bool same = true;
    for (qsizetype k = 0; k < term.size() && same; ++k) same = fold(chunk[at + k]) == fold(term[k]);
    if (same) positions.push_back(at + 1);
  }
  return positions;
}

// Up to 15 characters before the match, 30 in all, "..." before it from position 16 on, always after.
QString naiveSnippet(const QString& chunk, qsizetype position) {
  const qsizetype start = position - 15;
  if (start >= 1) return u"..." + chunk.mid(start - 1, 30) + u"...";
  return chunk.left(30) + u"...";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool ignoreCase = data[0] & 1;
  const bool wide = data[0] & 2;
  const bool small = data[0] & 4;
  const std::size_t termLength = 1 + data[1] % 8;
  data += 2;
  size -= 2;

  // Single-byte chunks hold bytes; wide ones hold any UTF-16 units (lone surrogates too).
  QString term, chunk;
  std::string bytes;
  std::size_t at = 0;
  auto take = [&](QString& into, std::size_t count, std::u16string_view alphabet) {
    for (std::size_t i = 0; i < count && at < size; ++i) {
      if (wide && !small && at + 1 < size) {
        into.append(QChar(char16_t(data[at] | data[at + 1] << 8)));
        at += 2;
      } else {
        into.append(characterOf(data[at++], small, alphabet));
      }
    }
  };
  take(term, termLength, TermAlphabet);
  if (term.isEmpty()) return 0;
  take(chunk, size, wide ? TermAlphabet : SingleByteAlphabet);

  ChunkView view = ChunkView::fromUtf16(chunk);
  if (!wide) {
    bytes = cp1252::encode(chunk).toStdString();
    view = ChunkView::fromSingleByte(bytes);
  }

  std::vector<qsizetype> found;
  const Searcher searcher(term, ignoreCase);
  searcher.forEachMatch(view, [&](qsizetype position) { found.push_back(position); });
  FUZZ_CHECK(found == naivePositions(chunk, term, ignoreCase));

  // Whole characters also go as UTF-8 bytes, searched on the bytes: the same positions and snippets.
  const QByteArray utf8 = chunk.toUtf8();
  const std::string_view utf8Bytes(utf8.constData(), std::size_t(utf8.size()));
  Utf8PositionMap map;
  map.reset(utf8Bytes);
  const ChunkView utf8View = ChunkView::fromUtf8(utf8Bytes, chunk.size(), &map);
  if (wide && QStringView(chunk).isValidUtf16()) {
    std::vector<qsizetype> fromBytes;
    searcher.forEachMatch(utf8View, [&](qsizetype position) { fromBytes.push_back(position); });
    FUZZ_CHECK(fromBytes == found);
    for (const qsizetype position : found) {
      const SnippetRef snippet = LocateSnippet(chunk.size(), position, term.size());
      const QString expected = naiveSnippet(chunk, position);
      FUZZ_CHECK(RenderSnippet(utf8View, snippet) == expected);
      std::string out(std::size_t(SnippetUtf8Capacity(snippet)), '\0');
      const char* end = RenderSnippetUtf8(out.data(), utf8View, snippet);
      FUZZ_CHECK(QByteArray(out.data(), end - out.data()) == expected.toUtf8());
    }
  }

  for (const qsizetype position : found) {
    const QString expected = naiveSnippet(chunk, position);
    const SnippetRef snippet = LocateSnippet(view.size(), position, term.size());
    FUZZ_CHECK(RenderSnippet(view, snippet) == expected);
    // The match shown in the snippet is the match's own text, cut where the snippet ends.
    const qsizetype shownFrom = snippet.start + snippet.matchStart;
    FUZZ_CHECK(shownFrom == position - 1);
    FUZZ_CHECK(snippet.matchLength == std::min(term.size(), snippet.start + snippet.length - shownFrom));
    FUZZ_CHECK(MakeSnippet(chunk, position) == expected);
  }
  return 0;
}
