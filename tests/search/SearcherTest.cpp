#include "search/FindOccurrences.h"
#include "search/Searcher.h"

#include "platform/CodePage1252.h"

#include <gtest/gtest.h>

#include <random>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

struct OccurrenceCase {
  const char* name;
  QString chunk;
  QString term;
  bool ignoreCase;
  QList<qsizetype> positions;
};

class FindOccurrencesTable : public ::testing::TestWithParam<OccurrenceCase> {};

// Each case runs on the decoded text and on the same text as single-byte bytes.
TEST_P(FindOccurrencesTable, FindsEveryPositionInBothTextForms) {
  const OccurrenceCase& c = GetParam();
  EXPECT_EQ(FindOccurrences(c.chunk, c.term, c.ignoreCase), c.positions);
  const QByteArray bytes = cp1252::encode(c.chunk);
  QList<qsizetype> fromBytes;
  Searcher(c.term, c.ignoreCase)
      .forEachMatch(ChunkView::fromSingleByte(std::string_view(bytes.constData(), std::size_t(bytes.size()))),
                    [&](qsizetype p) { fromBytes.append(p); });
  EXPECT_EQ(fromBytes, c.positions);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FindOccurrencesTable,
    ::testing::Values(
        OccurrenceCase{"OverlappingMatches", QStringLiteral("aaaa"), QStringLiteral("aa"), false, {1, 2, 3}},
        OccurrenceCase{"IgnoreCaseFindsBoth", QStringLiteral("foo FOO"), QStringLiteral("Foo"), true, {1, 5}},
        OccurrenceCase{"MatchCaseFindsNeither", QStringLiteral("foo FOO"), QStringLiteral("Foo"), false, {}},
        OccurrenceCase{
            "SpacesAreSearchedUnchanged", QStringLiteral("a  b a b"), QStringLiteral(" b"), false, {3, 7}},
        OccurrenceCase{"AccentedLettersIgnoringCase",
                       QString::fromUtf16(u"Caf\u00C9 caf\u00E9 \u0160\u0161"),
                       QString::fromUtf16(u"caf\u00E9"),
                       true,
                       {1, 6}},
        OccurrenceCase{"CaronPairIgnoringCase",
                       QString::fromUtf16(u"\u0160\u0161\u0178\u00FF"),
                       QString::fromUtf16(u"\u0161\u00FF"),
                       true,
                       {2}},
        OccurrenceCase{"TermLongerThanChunk", QStringLiteral("ab"), QStringLiteral("abc"), false, {}},
        OccurrenceCase{"EmptyTermFindsNothing", QStringLiteral("abc"), QString(), false, {}},
        OccurrenceCase{
            "MatchAtBothEnds", QStringLiteral("<td><td>x<td"), QStringLiteral("<td"), false, {1, 5, 10}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Searcher, TermOutsideTheCodePageIsFoundOnlyInDecodedText) {
  const QString term = QString::fromUtf16(u"\u4E2D");
  EXPECT_EQ(FindOccurrences(QString::fromUtf16(u"a\u4E2Db"), term, false), (QList<qsizetype>{2}));
  int matches = 0;
  Searcher(term, true).forEachMatch(ChunkView::fromSingleByte("a?b"), [&](qsizetype) { ++matches; });
  EXPECT_EQ(matches, 0);
}

QList<qsizetype> naiveOccurrences(const QString& text, const QString& term, bool ignoreCase) {
  const QString haystack = ignoreCase ? Searcher::lowerCased(text) : text;
  const QString needle = ignoreCase ? Searcher::lowerCased(term) : term;
  QList<qsizetype> positions;
  for (qsizetype i = 0; i + needle.size() <= haystack.size(); ++i) {
    if (QStringView(haystack).sliced(i, needle.size()) == needle) positions.append(i + 1);
  }
  return positions;
}

// The vector search works sixteen positions at a time with a scalar tail: random texts over a small
// alphabet with case pairs put matches on every block border and in every tail.
TEST(Searcher, AgreesWithANaiveSearchOnRandomSingleByteText) {
  const std::string alphabet = "aAbB<td\xE9\xC9\x8A\x9A\xFF\x9F ";
  std::mt19937 random(20261212);
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 90, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    std::string termBytes(1 + random() % 4, ' ');
    for (char& c : termBytes) c = alphabet[random() % alphabet.size()];
    const QString term = cp1252::decode(termBytes);
    const QString decoded = cp1252::decode(text);
    for (bool ignoreCase : {false, true}) {
      QList<qsizetype> found;
      Searcher(term, ignoreCase).forEachMatch(ChunkView::fromSingleByte(text), [&](qsizetype p) {
        found.append(p);
      });
      ASSERT_EQ(found, naiveOccurrences(decoded, term, ignoreCase))
          << "text '" << text << "' term '" << termBytes << "' ignoreCase " << ignoreCase;
      ASSERT_EQ(FindOccurrences(decoded, term, ignoreCase), found);
    }
  }
}

QList<qsizetype> matchesIn(const ChunkView& chunk, const QString& term, bool ignoreCase) {
  QList<qsizetype> positions;
  Searcher(term, ignoreCase).forEachMatch(chunk, [&](qsizetype p) { positions.append(p); });
  return positions;
}

// The UTF-8 bytes of a text, as the file reader serves them, and the same text decoded.
QList<qsizetype> matchesInUtf8(const QString& text, const QString& term, bool ignoreCase) {
  const QByteArray bytes = text.toUtf8();
  const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
  return matchesIn(ChunkView::fromUtf8(view, text.size()), term, ignoreCase);
}

class Utf8SearchTable : public ::testing::TestWithParam<OccurrenceCase> {};

// A UTF-8 chunk is searched on its bytes; its positions count UTF-16 units as the decoded text's do.
TEST_P(Utf8SearchTable, BytesGiveThePositionsOfTheDecodedText) {
  const OccurrenceCase& c = GetParam();
  EXPECT_EQ(matchesIn(ChunkView::fromUtf16(c.chunk), c.term, c.ignoreCase), c.positions);
  EXPECT_EQ(matchesInUtf8(c.chunk, c.term, c.ignoreCase), c.positions);
}

const QString Grin = QString::fromUtf16(u"\U0001F600");

INSTANTIATE_TEST_SUITE_P(
    Rules, Utf8SearchTable,
    ::testing::Values(
        OccurrenceCase{"TwoThreeAndFourByteCharacters",
                       u"\u00E9\u20AC"_s + Grin + u"\u00E9\u20AC"_s + Grin,
                       u"\u20AC"_s,
                       false,
                       {2, 6}},
        OccurrenceCase{
            "MatchRightAfterAFourByteCharacter", Grin + u"ab"_s + Grin + u"ab"_s, u"ab"_s, false, {3, 7}},
        OccurrenceCase{"FourByteTerm", u"a"_s + Grin + u"b"_s + Grin, Grin, false, {2, 5}},
        OccurrenceCase{
            "OverlappingTwoByteMatches", u"\u00E9\u00E9\u00E9"_s, u"\u00E9\u00E9"_s, false, {1, 2}},
        OccurrenceCase{"AsciiTermIgnoringCaseAfterFourByteCharacters",
                       Grin + u"LOREM "_s + Grin + u"lorem"_s,
                       u"Lorem"_s,
                       true,
                       {3, 11}},
        OccurrenceCase{"KelvinSignLowerCasesToK", u"\u212Aelvin kelvin"_s, u"KELVIN"_s, true, {1, 8}},
        OccurrenceCase{"KelvinSignInTheTerm", u"Kelvin"_s, u"\u212Aelvin"_s, true, {1}},
        OccurrenceCase{"DottedCapitalINoLongerMissedLoweringToI",
                       u"\u0130STANBUL istanbul"_s,
                       u"istanbul"_s,
                       true,
                       {1, 10}},
        OccurrenceCase{
            "DottedCapitalIInTheTerm", u"istanbul \u0130stanbul"_s, u"\u0130STANBUL"_s, true, {1, 10}},
        OccurrenceCase{"NonAsciiTermIgnoringCase", u"\u00C9 \u00E9 e"_s, u"\u00C9"_s, true, {1, 3}},
        OccurrenceCase{"AngstromSignLowersOntoARingOfAnotherLength",
                       u"\u212Bngstr\u00F6m \u00C5NGSTR\u00D6M"_s,
                       u"\u00E5ngstr\u00F6m"_s,
                       true,
                       {1, 10}},
        OccurrenceCase{"CyrillicIgnoringCase",
                       u"\u041F\u0440\u0438\u0432\u0435\u0442 \u043F\u0420\u0418\u0412\u0415\u0422"_s,
                       u"\u043F\u0440\u0438\u0432\u0435\u0442"_s,
                       true,
                       {1, 8}},
        OccurrenceCase{"CaselessTermsIgnoringCase",
                       u"A\u2014b \u6F22\u5B57a\u2014B "_s + Grin + Grin,
                       u"a\u2014B"_s,
                       true,
                       {1, 7}},
        OccurrenceCase{
            "CaselessPairIgnoringCase", u"x"_s + Grin + u"X"_s + Grin, u"X"_s + Grin, true, {1, 4}},
        OccurrenceCase{"NonAsciiTermMatchingCase", u"\u00C9 \u00E9"_s, u"\u00E9"_s, false, {3}},
        OccurrenceCase{
            "LoneFirstHalfInTheTermMatchesHalfAPair", u"a"_s + Grin, u"a"_s + Grin.front(), false, {1}},
        OccurrenceCase{"LoneSecondHalfInTheTerm", Grin + u"b"_s, Grin.back() + u"b"_s, false, {2}},
        OccurrenceCase{"NotFound", u"caf\u00E9"_s, u"cafe"_s, false, {}},
        // A chunk may begin with U+FEFF: decoding it to search must keep it, or every position slips.
        OccurrenceCase{
            "ChunkBeginningWithFeffDecodedToSearch", u"\uFEFF\u00C9t\u00E9"_s, u"\u00E9"_s, true, {2, 4}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Bytes are ruled out only when neither their Windows-1252 nor their UTF-8 reading can hold the term.
TEST(Searcher, MayOccurInRulesOutOnlyBytesWithoutTheTermInEitherReading) {
  struct Case {
    const char* bytes;
    QString term;
    bool ignoreCase;
    bool may;
  };
  const Case cases[] = {
      {"caf\xE9", u"caf\u00E9"_s, false, true},      // Windows-1252
      {"caf\xC3\xA9", u"caf\u00E9"_s, false, true},  // UTF-8
      {"cafe", u"caf\u00E9"_s, false, false},
      {"K", u"k"_s, false, false},
      {"K", u"k"_s, true, true},
      {"\xE2\x84\xAA", u"k"_s, true, true},   // the Kelvin sign
      {"\xD0\x94", u"\u0434"_s, true, true},  // Д for д
      {"\xD0\x94", u"\u0434"_s, false, false},
      {"\xE2\x80\x94", u"\u2014"_s, true, true},  // a dash, caseless
      {"", u"a"_s, false, false},
      {"a\xFF", u"a\uFFFD"_s, false, true},  // decoded after a mark, the broken byte is U+FFFD
      {"a\xFF", u"A\uFFFD"_s, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Searcher(c.term, c.ignoreCase).mayOccurIn(c.bytes), c.may)
        << c.bytes << " / " << c.term.toStdString() << " ignoreCase " << c.ignoreCase;
  }
}

// Every character whose lower case is ASCII, looked up by walking the whole of the 16-bit range: the
// byte search must not miss it when case is ignored.
TEST(Searcher, EveryCharacterLowerCasingIntoAsciiIsFoundInUtf8) {
  int found = 0;
  for (char32_t ch = 0x80; ch <= 0xFFFF; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF) continue;
    // Unicode's simple mapping, which Qt's gives but for U+0130, whose full lower case is two characters.
    const char32_t lowered = ch == 0x130 ? U'i' : QChar::toLower(ch);
    if (lowered >= 0x80) continue;
    const QString text = u"x"_s + QChar(char16_t(ch)) + u"y"_s;
    const QString term = QString(QChar(char16_t(lowered))) + u"y"_s;
    ASSERT_EQ(matchesInUtf8(text, term, true), (QList<qsizetype>{2})) << std::hex << std::uint32_t(ch);
    ++found;
  }
  EXPECT_GE(found, 2);  // the Kelvin sign and capital I with a dot
}

// Random texts over an alphabet of one- to four-byte characters and case pairs, every match on a block
// border somewhere: the byte search against the decoded search.
TEST(Searcher, Utf8BytesAgreeWithTheDecodedSearchOnRandomText) {
  const std::u16string alphabet =
      u"aAkKiI<\u00E9\u00C9\u20AC\u212A\u0130\u0131\u2014\u6F22\u00E5\u00C5\u212B\u0434\u0414\U0001F600 ";
  std::vector<QString> characters;
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    const bool pair = QChar::isHighSurrogate(alphabet[i]);
    characters.push_back(QString::fromUtf16(alphabet.data() + i, pair ? 2 : 1));
    if (pair) ++i;
  }
  std::mt19937 random(20261213);
  for (int round = 0; round < 3000; ++round) {
    QString text, term;
    for (int i = int(random() % 120); i > 0; --i) text += characters[random() % characters.size()];
    for (int i = 1 + int(random() % 3); i > 0; --i) term += characters[random() % characters.size()];
    for (const bool ignoreCase : {false, true}) {
      const QList<qsizetype> found = matchesInUtf8(text, term, ignoreCase);
      ASSERT_EQ(found, matchesIn(ChunkView::fromUtf16(text), term, ignoreCase))
          << text.toStdString() << " / " << term.toStdString() << " ignoreCase " << ignoreCase;
      // A file whose bytes are ruled out is never searched: ruling out bytes with a match loses rows.
      if (!found.isEmpty()) {
        ASSERT_TRUE(Searcher(term, ignoreCase).mayOccurIn(text.toUtf8().toStdString()))
            << text.toStdString() << " / " << term.toStdString() << " ignoreCase " << ignoreCase;
      }
    }
  }
}

}  // namespace
}  // namespace ferrowend
