// The occurrence search on a text's UTF-8 bytes against the same search on its UTF-16 units, exact and
// ignoring case: however the bytes are searched, the positions must be the decoded text's. The text
// mixes scripts with the characters whose cases differ in UTF-8 length or fold unlike their neighbours,
// and the term is a slice of it or one of those characters, in any case.
#include "FuzzCheck.h"
#include "platform/Utf8Validator.h"
#include "search/Searcher.h"
#include "search/Utf8Units.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ferrowend;

// Few characters make matches common: ASCII (with the letters the special ones fold onto), accented
// Latin, Cyrillic, Greek, CJK, a byte order mark (text where it begins a chunk), and pairs: an emoji and
// cased letters beyond the 16-bit range, which a one-unit case mapping leaves as they are.
constexpr char32_t Common[] = {U'a',      U'A',      U'k',          U'K',          U's',
                               U'S',      U'i',      U'I',          U' ',          U'\n',
                               U'\u00E9', U'\u00C9', U'\u00E5',     U'\u00C5',     U'\u0434',
                               U'\u0414', U'\u03BB', U'\u039B',     U'\u03C3',     U'\u03A3',
                               U'\u4E2D', U'\uFEFF', U'\U0001F600', U'\U00010400', U'\U00010428'};

// Characters that fold unlike the rest whatever their UTF-8 length: the dotted and dotless i, the long
// s, the final sigma, the sharp s and its capital, the titlecase digraph, the iota subscript, ligatures,
// the micro sign, y with diaeresis (whose capital Windows-1252 holds out of order), Adlam beyond 16 bits.
constexpr char32_t Named[] = {U'\u0130', U'\u0131', U'\u017F', U'\u03C2', U'\u03C3',     U'\u03A3',
                              U'\u00DF', U'\u1E9E', U'\u212A', U'\u212B', U'\u2126',     U'\u03C9',
                              U'\u03A9', U'\u01C4', U'\u01C5', U'\u01C6', U'\u0345',     U'\u0399',
                              U'\u03B9', U'\u1FBE', U'\uFB00', U'\u0149', U'\u00B5',     U'\u039C',
                              U'\u00FF', U'\u0178', U'\u03F4', U'\u03B8', U'\U0001E900', U'\U0001E922'};

char32_t lowerOne(char32_t ch) {
  const char32_t lowered = QChar::toLower(ch);
  return lowered > 0xFFFF ? ch : lowered;
}

char32_t upperOne(char32_t ch) {
  const char32_t uppered = QChar::toUpper(ch);
  return uppered > 0xFFFF ? ch : uppered;
}

int utf8Length(char32_t ch) {
  return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

// The named characters, then every BMP character whose lower or upper case has another UTF-8 length,
// with those cases: walked from the case mapping, so the table follows the Qt it runs on.
std::vector<char32_t> buildSpecial() {
  std::vector<char32_t> special(std::begin(Named), std::end(Named));
  const auto add = [&](char32_t ch) {
    if (std::find(special.begin(), special.end(), ch) == special.end()) special.push_back(ch);
  };
  for (char32_t ch = 0x80; ch <= 0xFFFF; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF) continue;
    const char32_t lower = lowerOne(ch);
    const char32_t upper = upperOne(ch);
    if (utf8Length(lower) != utf8Length(ch) || utf8Length(upper) != utf8Length(ch)) {
      add(ch);
      add(lower);
      add(upper);
    }
  }
  return special;
}

const std::vector<char32_t>& special() {
  static const std::vector<char32_t> table = buildSpecial();
  return table;
}

// A byte below 0x80 picks a common character, one from 0x80 a special one.
char32_t characterOf(std::uint8_t byte) {
  if (byte < 0x80) return Common[byte % std::size(Common)];
  return special()[(byte - 0x80u) % special().size()];
}

void append(QString& into, char32_t ch) {
  const char32_t units[] = {ch};
  into += QString::fromUcs4(units, 1);
}

// The term as typed in some case: as drawn, cased whole (lengths may change: "ß" to "SS"), or cased one
// unit at a time.
QString recased(const QString& term, std::uint8_t how) {
  switch (how % 6) {
    case 1:
      return term.toUpper();
    case 2:
      return term.toLower();
    case 3:
    case 4: {
      QString cased = term;
      for (QChar& ch : cased) {
        if (ch.isSurrogate()) continue;
        ch = QChar(char16_t(how % 6 == 3 ? upperOne(ch.unicode()) : lowerOne(ch.unicode())));
      }
      return cased;
    }
    case 5:
      return term.toCaseFolded();
    default:
      return term;
  }
}

std::vector<qsizetype> positionsIn(const Searcher& searcher, const ChunkView& chunk) {
  std::vector<qsizetype> positions;
  searcher.forEachMatch(chunk, [&](qsizetype position) { positions.push_back(position); });
  return positions;
}

void dump(const char* label, const QString& text) {
  std::fprintf(stderr, "%s:", label);
  for (const QChar ch : text) std::fprintf(stderr, " %04X", unsigned(ch.unicode()));
  std::fprintf(stderr, "\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t mode = data[0];
  const std::uint8_t first = data[1];
  const std::uint8_t second = data[2];
  QString text;
  for (std::size_t at = 3; at < size; ++at) append(text, characterOf(data[at]));

  // A slice may cut a pair, leaving a lone half in the term: the bytes must then find nothing either.
  QString term;
  if (mode & 1) {
    append(term, special()[first % special().size()]);
    if (second & 1) append(term, characterOf(second >> 1));
  } else {
    const qsizetype start = first % (text.size() + 1);
    term = text.mid(start, 1 + second % 8);
  }
  term = recased(term, mode >> 1);
  if (term.isEmpty()) return 0;

  const QByteArray utf8 = text.toUtf8();
  const std::string_view bytes(utf8.constData(), std::size_t(utf8.size()));
  Utf8PositionMap map;
  map.reset(bytes);
  // The same bytes behind an ASCII lead-in, so that the check's 64-byte blocks start off the chunk's
  // start, as in a file read block by block: positions summed from its counts are the walked ones.
  const std::size_t leadIn = mode % 64;
  const std::string framed = std::string(leadIn, ' ') + std::string(bytes);
  std::vector<std::uint32_t> blockUnits(framed.size() / 64 + 1);
  FUZZ_CHECK(Utf8Validator().feed(framed, blockUnits.data()));
  Utf8PositionMap fromBlocks;
  fromBlocks.reset(bytes, {blockUnits.data(), -static_cast<std::ptrdiff_t>(leadIn), bytes.size()});
  for (qsizetype unit = 0; unit <= text.size(); ++unit) {
    const Utf8Place walked = PlaceOfUnit(bytes, unit);
    const Utf8Place summed = fromBlocks.place(unit);
    FUZZ_CHECK(summed.byte == walked.byte && summed.secondHalf == walked.secondHalf);
    if (!walked.secondHalf) FUZZ_CHECK(fromBlocks.unitsBefore(walked.byte) == unit);
  }
  for (const bool ignoreCase : {false, true}) {
    const Searcher searcher(term, ignoreCase);
    const std::vector<qsizetype> fromUnits = positionsIn(searcher, ChunkView::fromUtf16(text));
    const std::vector<qsizetype> fromBytes =
        positionsIn(searcher, ChunkView::fromUtf8(bytes, text.size(), &map));
    if (fromBytes != fromUnits) {
      dump("text", text);
      dump("term", term);
      std::fprintf(stderr, "ignoring case: %d, found on units %zu times, on bytes %zu times\n",
                   int(ignoreCase), fromUnits.size(), fromBytes.size());
    }
    FUZZ_CHECK(fromBytes == fromUnits);
    FUZZ_CHECK(positionsIn(searcher, ChunkView::fromUtf8(bytes, text.size(), &fromBlocks)) == fromUnits);
  }
  return 0;
}
