#include "platform/Utf8Decoder.h"

#include "ReferenceUtf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferrowend {
namespace {

// Decodes the bytes fed in pieces that end at the given places.
QString decodeInPieces(std::string_view bytes, const std::vector<std::size_t>& cuts) {
  Utf8Decoder decoder;
  std::u16string out(bytes.size() + 8 * (cuts.size() + 1), u'\0');
  char16_t* end = out.data();
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    end = decoder.decode(bytes.substr(from, cut - from), end);
    from = cut;
  }
  end = decoder.finish(decoder.decode(bytes.substr(from), end));
  return QString::fromUtf16(out.data(), end - out.data());
}

// Qt's decoder gave one U+FFFD per byte of a broken sequence ("\xE2\x82" gave two); the Encoding
// Standard gives one per maximal subpart.
TEST(Utf8Decoder, GivesOneReplacementPerMaximalSubpart) {
  const struct {
    const char* bytes;
    const char16_t* text;
  } cases[] = {
      {"\xE2\x82"
       "A",
       u"\uFFFDA"},
      {"\xE2\x82", u"\uFFFD"},
      {"\xF0\x9F\x98", u"\uFFFD"},
      {"\xF1\x80"
       "A",
       u"\uFFFDA"},
      {"\xF0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},
      {"\x80\xBF", u"\uFFFD\uFFFD"},
      {"\xF0\x9F\x98\x80\xC3\xA9", u"\U0001F600\u00E9"},
      {"\xC3\xC3\xA9", u"\uFFFD\u00E9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeInPieces(c.bytes, {}), QString::fromUtf16(c.text)) << c.bytes;
    EXPECT_EQ(testing::ReferenceUtf8Decode(c.bytes), QString::fromUtf16(c.text)) << c.bytes;
  }
}

// Every sequence of up to four bytes drawn from the bytes where the rules change, whole and cut at
// each place, against the standard's decoder written step for step.
TEST(Utf8Decoder, AgreesWithTheStandardsDecoderWhereverThePiecesEnd) {
  const std::string edges = std::string(
      "\x00\x41\x7F\x80\x8F\x90\x9F\xA0\xBF\xC0\xC1\xC2\xDF\xE0\xE1\xED\xEE\xEF"
      "\xF0\xF1\xF3\xF4\xF5\xFF",
      24);
  std::string bytes;
  const auto check = [&] {
    const QString expected = testing::ReferenceUtf8Decode(bytes);
    ASSERT_EQ(decodeInPieces(bytes, {}), expected);
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) ASSERT_EQ(decodeInPieces(bytes, {cut}), expected);
    std::vector<std::size_t> everyByte;
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) everyByte.push_back(cut);
    ASSERT_EQ(decodeInPieces(bytes, everyByte), expected);
  };
  for (const char a : edges) {
    for (const char b : edges) {
      for (const char c : edges) {
        bytes = {a, b, c};
        check();
        for (const char d : edges) {
          bytes = {a, b, c, d};
          check();
        }
      }
    }
  }
}

}  // namespace
}  // namespace ferrowend
