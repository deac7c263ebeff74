/*
 * Checks, for a table of byte strings, both the encoding DetectTextEncoding picks and the text
 * DecodeFileText gives. A byte order mark decides first and is dropped, one mark only. Bytes that
 * are all valid UTF-8 are UTF-8, even against a legacy declaration, but text that is ASCII only,
 * or empty, is SingleByte. Invalid bytes without a mark fall back to a meta charset declaration,
 * else to SingleByte, which reads 0x80 as U+20AC. Broken UTF-8 in a marked or declared UTF-8 file
 * gives U+FFFD per maximal subpart, not per byte.
 */
#include "platform/TextDecoding.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

// bytes is a std::string, so the UTF-16 cases can hold NULs, given an explicit length.
struct DecodingCase {
  const char* name;
  std::string bytes;
  TextEncoding encoding;
  QString text;
};

class TextDecodingTable : public ::testing::TestWithParam<DecodingCase> {};

// Detection and decoding are checked separately, so a case can pass one and fail the other.
TEST_P(TextDecodingTable, DetectsAndDecodes) {
  const DecodingCase& c = GetParam();
  EXPECT_EQ(DetectTextEncoding(c.bytes).encoding, c.encoding);
  EXPECT_EQ(DecodeFileText(c.bytes), c.text);
}

// Traces: "\xED\xA0\x80" is an encoded surrogate, invalid UTF-8, so each byte is read alone,
// giving U+00ED, U+00A0 and U+20AC for 0x80. "ab\xE2\x82" unmarked reads E2 as U+00E2 and 82 as
// U+201A, while the marked "a\xE2\x82" gives one U+FFFD for the two bytes. "\xC0\xAF" gives two,
// since C0 starts no valid sequence. A UTF-16 file with an odd last byte gets U+FFFD for it;
// "\xFE\xFF" then "b" is only that.
INSTANTIATE_TEST_SUITE_P(
    Rules, TextDecodingTable,
    ::testing::Values(
        DecodingCase{"Empty", "", TextEncoding::SingleByte, QString()},
        DecodingCase{"PureAscii", "a<b>\r\n", TextEncoding::SingleByte, QStringLiteral("a<b>\r\n")},
        DecodingCase{"Utf8WithoutMark", "caf\xC3\xA9", TextEncoding::Utf8, QString::fromUtf16(u"caf\u00E9")},
        DecodingCase{"Utf8MarkDropped", "\xEF\xBB\xBFhi", TextEncoding::Utf8, QStringLiteral("hi")},
        DecodingCase{"Utf8MarkThenSecondMarkKept", "\xEF\xBB\xBF\xEF\xBB\xBFx", TextEncoding::Utf8,
                     QChar(0xFEFF) + QStringLiteral("x")},
        DecodingCase{"Utf16LE",
                     std::string("\xFF\xFE"
                                 "a\0\xAC\x20",
                                 6),
                     TextEncoding::Utf16LE, QString::fromUtf16(u"a\u20AC")},
        DecodingCase{"Utf16BE", std::string("\xFE\xFF\0a\x20\xAC", 6), TextEncoding::Utf16BE,
                     QString::fromUtf16(u"a\u20AC")},
        DecodingCase{"LoneHighByteIsSingleByte", "caf\xE9 \x80", TextEncoding::SingleByte,
                     QString::fromUtf16(u"caf\u00E9 \u20AC")},
        DecodingCase{"Utf8ThenInvalidByteIsSingleByte", "\xC3\xA9 \xE9", TextEncoding::SingleByte,
                     QString::fromUtf16(u"\u00C3\u00A9 \u00E9")},
        DecodingCase{"OverlongIsSingleByte", "\xC0\xAF", TextEncoding::SingleByte,
                     QString::fromUtf16(u"\u00C0\u00AF")},
        DecodingCase{"EncodedSurrogateIsSingleByte", "\xED\xA0\x80", TextEncoding::SingleByte,
                     QString::fromUtf16(u"\u00ED\u00A0\u20AC")},
        DecodingCase{"TruncatedSequenceIsSingleByte", "ab\xE2\x82", TextEncoding::SingleByte,
                     QString::fromUtf16(u"ab\u00E2\u201A")},
        DecodingCase{"FourByteSequence", "\xF0\x9F\x98\x80", TextEncoding::Utf8,
                     QString::fromUtf16(u"\U0001F600")},
        // A sequence cut off by the end of a marked file once vanished: it is U+FFFD, as inside. One for
        // each maximal subpart, as the Encoding Standard decodes UTF-8 (Qt's decoder gave one a byte).
        DecodingCase{"MarkedUtf8CutOffAtTheEndGivesAReplacement",
                     "\xEF\xBB\xBF"
                     "a\xE2\x82",
                     TextEncoding::Utf8, QString::fromUtf16(u"a\uFFFD")},
        DecodingCase{"MarkedUtf8BrokenInsideGivesAReplacement",
                     "\xEF\xBB\xBF"
                     "a\xE2\x82zz\xC0\xAF",
                     TextEncoding::Utf8, QString::fromUtf16(u"a\uFFFDzz\uFFFD\uFFFD")},
        DecodingCase{"DeclaredUtf8BrokenGivesReplacements", "<meta charset=utf-8>\xE2\x82\xE9",
                     TextEncoding::Utf8, QString::fromUtf16(u"<meta charset=utf-8>\uFFFD\uFFFD")},
        DecodingCase{"DeclaredKoi8r", "<meta charset=koi8-r>\xED\xCF\xD3\xCB\xD7\xC1", TextEncoding::Legacy,
                     QString::fromUtf16(u"<meta charset=koi8-r>\u041C\u043E\u0441\u043A\u0432\u0430")},
        DecodingCase{"DeclaredKoi8rButValidUtf8", "<meta charset=koi8-r>\xC3\xA9", TextEncoding::Utf8,
                     QString::fromUtf16(u"<meta charset=koi8-r>\u00E9")},
        DecodingCase{"DeclaredLatin1", "<meta charset=latin1>\x80", TextEncoding::SingleByte,
                     QString::fromUtf16(u"<meta charset=latin1>\u20AC")},
        DecodingCase{"Utf16LoneByteGivesAReplacement",
                     std::string("\xFE\xFF"
                                 "b",
                                 3),
                     TextEncoding::Utf16BE, QString(1, QChar(0xFFFD))},
        DecodingCase{"Utf16OddLastByteGivesAReplacement",
                     std::string("\xFF\xFE"
                                 "a\0b",
                                 5),
                     TextEncoding::Utf16LE, QString::fromUtf16(u"a\uFFFD")}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace ferrowend
