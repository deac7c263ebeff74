#include "search/FindOccurrences.h"
#include "search/Searcher.h"

#include "platform/CodePage1252.h"

#include <gtest/gtest.h>

#include <random>

namespace ferrowend {
namespace {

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

}  // namespace
}  // namespace ferrowend
