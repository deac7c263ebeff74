#include "search/FileName.h"
#include "search/Snippet.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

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

TEST(GetFileNameFromPath, TakesTheTextAfterTheLastSeparator) {
  EXPECT_EQ(GetFileNameFromPath(QStringLiteral("/home/u/site/a.html")), QStringLiteral("a.html"));
  EXPECT_EQ(GetFileNameFromPath(QStringLiteral("a.html")), QStringLiteral("a.html"));
  EXPECT_EQ(GetFileNameFromPath(QStringLiteral("/home/u/")), QString());
}

}  // namespace
}  // namespace ferrowend
