/*
 * Checks the snippet helpers against tables of worked cases. MakeSnippet builds a Value from a
 * chunk and a 1-based match position, and LocateSnippet gives the same cut as a SnippetRef. The
 * renderers must turn that SnippetRef into the same Value from UTF-16, single-byte and UTF-8 chunk
 * views. As the tables show, a snippet starts 15 characters before the match or at the chunk
 * start, spans at most 30 characters, gets leading dots only past position 15, and ends with dots
 * in every case listed.
 */
#include "platform/CodePage1252.h"
#include "search/FileName.h"
#include "search/Snippet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// One row of the MakeSnippet table. Position is 1-based: 36 puts the match on the l of lazy, which
// is index 35.
struct SnippetCase {
  const char* name;
  QString chunk;
  qsizetype position;
  QString value;
};

class MakeSnippetTable : public ::testing::TestWithParam<SnippetCase> {};

TEST_P(MakeSnippetTable, BuildsTheValue) {
  EXPECT_EQ(MakeSnippet(GetParam().chunk, GetParam().position), GetParam().value);
}

const QString Fox = QStringLiteral("The quick brown fox jumps over the lazy dog");
const QString Digits = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ");

// Position 36 in Fox is index 35, so the snippet starts 15 back at index 20 (jumps). It would run
// 30 characters, but Fox ends 23 later, so the Value is dots, those 23 characters, then dots.
// Positions 15 and 16 both start at index 0, yet only 16 gets leading dots.
INSTANTIATE_TEST_SUITE_P(
    Rules, MakeSnippetTable,
    ::testing::Values(
        SnippetCase{"WorkedExampleLazy", Fox, 36, QStringLiteral("...jumps over the lazy dog...")},
        SnippetCase{"WorkedExampleQuick", Fox, 5, QStringLiteral("The quick brown fox jumps over...")},
        SnippetCase{"Position15HasNoLeadingDots", Digits, 15,
                    QStringLiteral("0123456789abcdefghijklmnopqrst...")},
        SnippetCase{"Position16StartsAtTheFirstCharacterWithDots", Digits, 16,
                    QStringLiteral("...0123456789abcdefghijklmnopqrst...")},
        SnippetCase{"Position17", Digits, 17, QStringLiteral("...123456789abcdefghijklmnopqrstu...")},
        SnippetCase{"ShortChunk", QStringLiteral("abc"), 2, QStringLiteral("abc...")},
        SnippetCase{"MatchAtTheEndOfTheChunk", Digits, 46, QStringLiteral("...uvwxyzABCDEFGHIJ...")},
        SnippetCase{"LineBreaksAndTabsStay", QStringLiteral("a\r\n\tb"), 4, QStringLiteral("a\r\n\tb...")}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The expected SnippetRef lists, in order, the snippet's start and length in the chunk, whether it
// takes leading dots, and the match's offset and length inside the snippet.
struct MatchPlaceCase {
  const char* name;
  qsizetype chunkSize;
  qsizetype position;  // 1-based
  qsizetype termLength;
  SnippetRef snippet;
};

class LocateSnippetMatchTable : public ::testing::TestWithParam<MatchPlaceCase> {};

// The match's place counts from the snippet's first character and is cut where the snippet ends.
TEST_P(LocateSnippetMatchTable, PlacesTheMatchInsideTheSnippet) {
  const MatchPlaceCase& c = GetParam();
  EXPECT_EQ(LocateSnippet(c.chunkSize, c.position, c.termLength), c.snippet);
}

// In CutByTheChunkEnd, position 18 is index 17, so the snippet starts at 2 and its length is
// 20-2=18. The match offset is 15, and the 5-unit term is cut to 18-15=3. LongTermCutBySnippetEnd
// keeps 30-15=15 of its 40 units.
INSTANTIATE_TEST_SUITE_P(
    Rules, LocateSnippetMatchTable,
    ::testing::Values(MatchPlaceCase{"AtTheChunkStart", 100, 1, 4, {0, 30, false, 0, 4}},
                      MatchPlaceCase{"Position15", 100, 15, 4, {0, 30, false, 14, 4}},
                      MatchPlaceCase{"Position16", 100, 16, 4, {0, 30, true, 15, 4}},
                      MatchPlaceCase{"Position17", 100, 17, 4, {1, 30, true, 15, 4}},
                      MatchPlaceCase{"CutByTheChunkEnd", 20, 18, 5, {2, 18, true, 15, 3}},
                      MatchPlaceCase{"LongTermCutBySnippetEnd", 100, 40, 40, {24, 30, true, 15, 15}},
                      MatchPlaceCase{"ShortChunkWholeMatch", 3, 2, 1, {0, 3, false, 1, 1}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct RenderCase {
  const char* name;
  QString chunk;
  qsizetype position;  // 1-based
  QString value;
};

class SnippetRenderers : public ::testing::TestWithParam<RenderCase> {};

// Every renderer gives the same Value from a chunk, single-byte or wide: UTF-16 whole, UTF-16 as stored
// characters plus markers, and UTF-8 (bytes as QString::toUtf8 gives them), each within its stated room.
TEST_P(SnippetRenderers, AgreeOnTheValueInEveryForm) {
  const RenderCase& c = GetParam();
  // This encoding runs for every case, but the single-byte view is added only when Windows-1252
  // holds the whole chunk.
  const std::string singleByte = cp1252::encode(c.chunk).toStdString();
  std::vector<ChunkView> chunks{ChunkView::fromUtf16(c.chunk)};
  if (cp1252::canEncode(c.chunk)) chunks.push_back(ChunkView::fromSingleByte(singleByte));
  // UTF-8 holds whole characters only; its positions are looked up by walking and through a map.
  const QByteArray utf8Bytes = c.chunk.toUtf8();
  const std::string_view utf8Text(utf8Bytes.constData(), std::size_t(utf8Bytes.size()));
  // The map is built from the same bytes and passed only to the second UTF-8 view, so finding
  // positions by walking and through the map are both checked.
  Utf8PositionMap map;
  map.reset(utf8Text);
  // UTF-8 views are made only for valid UTF-16, so LoneHalvesInsideTheChunk is checked in the
  // other forms alone. The size passed is the chunk's length in UTF-16 units, not bytes.
  if (QStringView(c.chunk).isValidUtf16()) {
    chunks.push_back(ChunkView::fromUtf8(utf8Text, c.chunk.size()));
    chunks.push_back(ChunkView::fromUtf8(utf8Text, c.chunk.size(), &map));
  }

  for (const ChunkView& chunk : chunks) {
    const SnippetRef snippet = LocateSnippet(chunk.size(), c.position, 1);
    const char* kind = chunk.isSingleByte() ? "single-byte" : chunk.isUtf8() ? "UTF-8" : "wide";
    EXPECT_EQ(chunk.mid(0, chunk.size()), c.chunk) << kind;
    EXPECT_EQ(RenderSnippet(chunk, snippet), c.value) << kind;
    EXPECT_EQ(SnippetValueSize(snippet), c.value.size()) << kind;

    // Sized exactly to snippet.length. RenderSnippetCharacters must fill it and return its end,
    // leaving the dots for SnippetValue to add.
    std::vector<char16_t> characters(static_cast<std::size_t>(snippet.length));
    const char16_t* charactersEnd = RenderSnippetCharacters(characters.data(), chunk, snippet);
    EXPECT_EQ(charactersEnd - characters.data(), snippet.length) << kind;
    EXPECT_EQ(SnippetValue(QStringView(characters.data(), snippet.length), snippet.leadingDots), c.value)
        << kind;

    // A guard past the stated capacity shows any write beyond it.
    constexpr std::size_t Guard = 8;
    // The UTF-8 output may fall short of the capacity, so only bytes up to the returned end are
    // compared. The last Guard bytes must still be '#'.
    std::string utf8(static_cast<std::size_t>(SnippetUtf8Capacity(snippet)) + Guard, '#');
    const char* end = RenderSnippetUtf8(utf8.data(), chunk, snippet);
    EXPECT_EQ(QByteArray(utf8.data(), end - utf8.data()), c.value.toUtf8()) << kind;
    EXPECT_EQ(utf8.substr(utf8.size() - Guard), std::string(Guard, '#')) << kind;
  }
}

// One code point above U+FFFF, so two UTF-16 units; front and back are its two halves.
const QString Pair = QString::fromUtf16(u"\U0001F600");
const QString Letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");

// In PairCutByTheSnippetStart, 15 dots put the pair at units 15 and 16. Position 32 is index 31,
// so the snippet starts at 16, on the pair's second half, and holds it plus the 26 letters, 27
// units in all.
INSTANTIATE_TEST_SUITE_P(
    Table, SnippetRenderers,
    ::testing::Values(
        RenderCase{"TrailingMarkerOnly", u"The quick brown fox"_s, 5, u"The quick brown fox..."_s},
        RenderCase{"BothMarkers", u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ"_s, 17,
                   u"...123456789abcdefghijklmnopqrstu..."_s},
        RenderCase{"EmptyChunkIsMarkersOnly", QString(), 1, u"..."_s},
        RenderCase{"CodePageCharactersOfTwoAndThreeUtf8Bytes", u"caf\u00e9 \u20ac5 \u2019s \u00df\u0081"_s, 1,
                   u"caf\u00e9 \u20ac5 \u2019s \u00df\u0081..."_s},
        RenderCase{"LineBreaksTabsAndControls", u"a\r\n\tb\x01"_s, 1, u"a\r\n\tb\x01..."_s},
        RenderCase{"WideOnlyCharacters", u"\u4e2d\u6587 "_s + Pair + u" x"_s, 1,
                   u"\u4e2d\u6587 "_s + Pair + u" x..."_s},
        // The snippet starts between the halves of a pair: the lone half stays in UTF-16 and is replaced
        // in UTF-8, as QString::toUtf8 does.
        RenderCase{"PairCutByTheSnippetStart", QString(15, u'.') + Pair + Letters, 32,
                   u"..."_s + Pair.back() + Letters + u"..."_s},
        RenderCase{"PairCutByTheSnippetEnd", u"abc"_s + QString(26, u'-') + Pair + u"d"_s, 1,
                   u"abc"_s + QString(26, u'-') + Pair.front() + u"..."_s},
        // Far from the chunk's start among four-byte characters: positions cross the map's 64-byte steps.
        RenderCase{"MatchAmongFourByteCharacters", Pair.repeated(40) + u"match"_s + Pair.repeated(40), 81,
                   u"..."_s + Pair.back() + Pair.repeated(7) + u"match"_s + Pair.repeated(5) + u"..."_s},
        RenderCase{"MatchAfterThreeByteCharacters", u"\u20ac"_s.repeated(70) + u"x\u00e9y"_s, 71,
                   u"..."_s + u"\u20ac"_s.repeated(15) + u"x\u00e9y..."_s},
        RenderCase{"LoneHalvesInsideTheChunk", u"a"_s + QChar(0xD800) + u"b"_s + QChar(0xDC00) + u"c"_s, 1,
                   u"a"_s + QChar(0xD800) + u"b"_s + QChar(0xDC00) + u"c..."_s}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// With no separator the whole text comes back; a trailing separator gives an empty name.
TEST(GetFileNameFromPath, TakesTheTextAfterTheLastSeparator) {
  EXPECT_EQ(GetFileNameFromPath(QStringLiteral("/home/u/site/a.html")), QStringLiteral("a.html"));
  EXPECT_EQ(GetFileNameFromPath(QStringLiteral("a.html")), QStringLiteral("a.html"));
  EXPECT_EQ(GetFileNameFromPath(QStringLiteral("/home/u/")), QString());
}

}  // namespace
}  // namespace ferrowend
