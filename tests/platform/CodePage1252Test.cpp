/*
 * Checks the windows-1252 conversions. Every byte decodes to one UTF-16 unit and encodes back
 * unchanged. The high bytes take the code page's characters, and characters the page lacks encode
 * as '?'.
 */
#include "platform/CodePage1252.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

TEST(CodePage1252, EveryByteDecodesAndEncodesBackToItself) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const QString text = cp1252::decode(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(cp1252::encode(text), QByteArray(all.data(), 256));
  EXPECT_TRUE(cp1252::canEncode(text));
}

TEST(CodePage1252, HighBytesAndUnassignedBytes) {
  EXPECT_EQ(cp1252::toUnicode(0x80), u'\u20AC');  // euro sign
  EXPECT_EQ(cp1252::toUnicode(0x9F), u'\u0178');
  EXPECT_EQ(cp1252::toUnicode(0xE9), u'\u00E9');
  // Bytes with no character on the page decode to the code point of the same value, which is what
  // lets the first test's round trip include them.
  for (int unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_EQ(int(cp1252::toUnicode(static_cast<unsigned char>(unassigned))), unassigned);
  }
}

TEST(CodePage1252, CharactersTheCodePageLacksBecomeQuestionMarks) {
  EXPECT_EQ(cp1252::encode(u"a\u0100b\u4E2D"), QByteArray("a?b?"));
  EXPECT_FALSE(cp1252::canEncode(u"\u4E2D"));
  EXPECT_FALSE(cp1252::fromUnicode(u'\u0080').has_value());  // a C1 control the page replaces by the euro
}

}  // namespace
}  // namespace ferrowend
