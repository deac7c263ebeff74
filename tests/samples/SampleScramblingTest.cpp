/*
 * Pins the scrambling used for the stored sample list. Byte scrambling adds the key's codes,
 * cycling through the key, and takes 255 off any sum above 255; unscrambling reverses this. An
 * optional callback runs once per byte. Text scrambling works on the text's UTF-8 bytes and is
 * checked against the characters it stores. Path lists are checked to come back whole even when
 * paths hold the "|" separator.
 */
#include "samples/SampleScrambling.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// A row: the plain bytes, the key, and the exact scrambled bytes expected in both directions.
struct CodeCase {
  const char* name;
  QByteArray plain;
  QByteArray key;
  QByteArray scrambled;
};

// Builds bytes from numbers. Values above 127 keep their low eight bits, so 255 gives the byte
// 0xFF.
QByteArray codes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (int value : values) bytes.append(static_cast<char>(value));
  return bytes;
}

class ScrambleCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ScrambleCodeTest, ScramblesAndUnscramblesWithTheKey) {
  const CodeCase& c = GetParam();
  EXPECT_EQ(ScrambleBytes(c.plain, c.key), c.scrambled);
  EXPECT_EQ(UnscrambleBytes(c.scrambled, c.key), c.plain);
}

// In LargestSum, 255 + 'm' (109) = 364, less 255 is 109, and 255 + 's' (115) = 370 gives 115. The
// largest plain code comes out as the key letter itself.
INSTANTIATE_TEST_SUITE_P(
    Table, ScrambleCodeTest,
    ::testing::Values(
        CodeCase{"Empty", QByteArray(), "mirvalos", QByteArray()},
        // 'a' (97) plus each key letter; the ninth code takes the key's first letter again.
        CodeCase{"KeyRepeats", "aaaaaaaaa", "mirvalos", codes({206, 202, 211, 215, 194, 205, 208, 212, 206})},
        // A sum of exactly 255 stays; 256 and more lose 255, not 256.
        CodeCase{"SumOf255Stays", codes({146}), "m", codes({255})},
        CodeCase{"SumOf256LosesFullRange", codes({147}), "m", codes({1})},
        CodeCase{"LargestSum", codes({255, 255}), "ms", codes({109, 115})},
        CodeCase{"AsciiPath", "/s/a.html", "mirvalos", codes({156, 220, 161, 215, 143, 212, 227, 224, 217})}),
    [](const auto& param) { return std::string(param.param.name); });

// Uses keys with the lowest and highest letter codes besides an ordinary key, checking that the
// length is kept and every code comes back.
TEST(ScrambleCodes, EveryCodeFrom1To255ComesBackUnderEveryKeyLetter) {
  QByteArray all;
  for (int code = 1; code <= 255; ++code) all.append(static_cast<char>(code));
  for (const char* key : {"mirvalos", "\xff", "\x01"}) {
    const QByteArray scrambled = ScrambleBytes(all, key);
    ASSERT_EQ(scrambled.size(), all.size());
    EXPECT_EQ(UnscrambleBytes(scrambled, key), all) << key;
  }
}

// 0 + 109 = 109, the same result as 255 + 109 = 364 - 255. Unscrambling cannot tell the two apart
// and gives 255.
TEST(ScrambleCodes, CodeZeroComesBackAs255) {
  EXPECT_EQ(UnscrambleBytes(ScrambleBytes(codes({0}), "m"), "m"), codes({255}));
}

// The callback runs once per byte: six times for "abcdef", then three more for "abc", nine in all.
TEST(ScrambleCodes, YieldsOncePerCode) {
  int yields = 0;
  ScrambleBytes("abcdef", "mirvalos", [&] { ++yields; });
  EXPECT_EQ(yields, 6);
  UnscrambleBytes("abc", "mirvalos", [&] { ++yields; });
  EXPECT_EQ(yields, 9);
}

// A row for text scrambled with the key the sample list is stored under.
struct TextCase {
  const char* name;
  QString plain;
  QString scrambled;  // empty: only the round trip is checked
};

class ScrambleTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ScrambleTextTest, RoundTripsThroughTheStoredCharacters) {
  const TextCase& c = GetParam();
  const QString key = QString::fromUtf16(SampleKey);
  const QString scrambled = ScrambleText(c.plain, key);
  // Only a null expectation skips the exact check. The Empty row's u""_s is therefore compared,
  // while rows built with QString() are not.
  if (!c.scrambled.isNull()) {
    EXPECT_EQ(scrambled, c.scrambled);
  }
  EXPECT_EQ(UnscrambleText(scrambled, key), c.plain);
}

QString everyCharacterFrom1To255() {
  QString text;
  // Each character is one UTF-16 unit. Those above 127 take two UTF-8 bytes, so their sums can
  // pass 255.
  for (char16_t code = 1; code <= 255; ++code) text.append(QChar(code));
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScrambleTextTest,
    ::testing::Values(
        TextCase{"Empty", QString(), u""_s},
        // 'z' + 'm' = 231, the code page's c-cedilla; 'A' + 'i' = 170, its feminine ordinal.
        TextCase{"AsciiKeepsTheDesignedCodes", u"zA"_s, u"\u00e7\u00aa"_s},
        // The two UTF-8 bytes of e-acute pass 255: C3 + 'm' = 49 ('1'), A9 + 'i' = 19.
        TextCase{"SumsPast255", u"\u00e9"_s, u"1\u0013"_s},
        // Scrambled codes 128-159 are the code page's letters there: '+' + 'm' = 152 (small tilde),
        // '!' + 'i' = 138 (S caron); '#' + 'r' = 149 (bullet).
        TextCase{"CodesOfThe80To9FRangeAreCodePageLetters", u"+!#"_s, u"\u02dc\u0160\u2022"_s},
        TextCase{"EveryCharacterFrom1To255", everyCharacterFrom1To255(), QString()},
        TextCase{"NonAsciiPathKeepsEveryCharacter",
                 u"/opt/Fahrpl\u00e4ne/Z\u00fcrich \u20ac \u65e5\u672c/\U0001F68C.html|/srv/a.html"_s,
                 QString()}),
    [](const auto& param) { return std::string(param.param.name); });

// A list of paths stored together as one scrambled string.
struct PathListCase {
  const char* name;
  QStringList paths;
};

class ScramblePathListTest : public ::testing::TestWithParam<PathListCase> {};

// A "|" in a path was read as the end of the path: "a|b.html" became two paths, and a program folder
// holding one lost every sample.
TEST_P(ScramblePathListTest, EveryPathComesBackWholeAndAListWithoutABarIsStoredAsBefore) {
  const QStringList& paths = GetParam().paths;
  const QString key = QString::fromUtf16(SampleKey);
  const QString stored = ScramblePathList(paths, key);
  EXPECT_EQ(UnscramblePathList(stored, key), paths);
  // When no path holds a bar, the stored form must equal the bar-joined text scrambled, and such a
  // string must read back as the same list.
  if (!paths.join(QString()).contains(u'|')) {
    EXPECT_EQ(stored, ScrambleText(paths.join(u'|'), key));
    EXPECT_EQ(UnscramblePathList(ScrambleText(paths.join(u'|'), key), key), paths);  // stored before
  }
}

// Rows place bars inside a name, in the folder, at a path's end and as a whole path, some mixed
// with non-ASCII characters.
INSTANTIATE_TEST_SUITE_P(
    Table, ScramblePathListTest,
    ::testing::Values(
        PathListCase{"Empty", {}}, PathListCase{"One", {u"/opt/ferrowend/Samples/a.html"_s}},
        PathListCase{"Two", {u"/opt/ferrowend/Samples/a.html"_s, u"/opt/ferrowend/Samples/b.html"_s}},
        PathListCase{"NonAscii", {u"/opt/Z\u00fcrich \u20ac/\U0001F68C.html"_s, u"/srv/\u6771\u4eac.html"_s}},
        PathListCase{"BarInAName", {u"/s/a|b.html"_s, u"/s/c.html"_s}},
        PathListCase{"BarInTheProgramFolder", {u"/opt/x|y/Samples/a.html"_s, u"/opt/x|y/Samples/b.html"_s}},
        PathListCase{"FolderEndingInABar", {u"/opt/x|/Samples/a.html"_s, u"/opt/x|/Samples/|"_s}},
        PathListCase{"BarsAndNonAscii", {u"/|\u00e9|/||"_s, u"|"_s, u"\u00c1\u00bc|"_s}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ferrowend
