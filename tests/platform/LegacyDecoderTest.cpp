#include "platform/LegacyDecoder.h"

#include "IconvText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferrowend {
namespace {

// The legacy encodings of the Encoding Standard.
const char* const LegacyEncodings[] = {
    "ibm866",       "iso-8859-2",     "iso-8859-3",   "iso-8859-4",   "iso-8859-5",   "iso-8859-6",
    "iso-8859-7",   "iso-8859-8",     "iso-8859-8-i", "iso-8859-10",  "iso-8859-13",  "iso-8859-14",
    "iso-8859-15",  "koi8-r",         "koi8-u",       "macintosh",    "windows-874",  "windows-1250",
    "windows-1251", "windows-1253",   "windows-1254", "windows-1255", "windows-1256", "windows-1257",
    "windows-1258", "x-mac-cyrillic", "gbk",          "gb18030",      "big5",         "euc-jp",
    "iso-2022-jp",  "shift_jis",      "euc-kr",
};

QString decode(LegacyDecoder& decoder, std::string_view bytes, std::size_t piece) {
  std::u16string out(decoder.maxUnits(bytes.size()) + 64, u'\0');
  char16_t* end = out.data();
  for (std::size_t at = 0; at < bytes.size(); at += piece) end = decoder.decode(bytes.substr(at, piece), end);
  end = decoder.finish(end);
  return QString::fromUtf16(out.data(), end - out.data());
}

QString decode(std::string_view encoding, std::string_view bytes, std::size_t piece = 1 << 20) {
  const std::unique_ptr<LegacyDecoder> decoder = LegacyDecoder::open(encoding);
  return decoder ? decode(*decoder, bytes, piece) : QStringLiteral("(no decoder)");
}

// ICU's tables for Shift_JIS and IBM866 swap the controls 0x1A, 0x1C and 0x7F; ISO-2022-JP's escape
// bytes start sequences. Every other ASCII byte must read as itself, which lets the ASCII start of a
// page be served before its encoding is settled.
TEST(LegacyDecoder, EveryEncodingReadsItsNeutralAsciiAsItself) {
  for (const char* encoding : LegacyEncodings) {
    const std::unique_ptr<LegacyDecoder> decoder = LegacyDecoder::open(encoding);
    ASSERT_TRUE(decoder) << encoding;
    std::string ascii;
    for (int byte = 0; byte < 128; ++byte) ascii += static_cast<char>(byte);
    const std::size_t neutral = decoder->neutralPrefixLength(ascii + "\x80");
    if (std::string_view(encoding) == "iso-2022-jp") {
      EXPECT_EQ(neutral, 0x0Eu) << encoding;
      ascii = ascii.substr(0x20);
    } else {
      EXPECT_EQ(neutral, 128u) << encoding;
    }
    EXPECT_EQ(decode(encoding, ascii),
              QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size())))
        << encoding;
  }
  EXPECT_FALSE(LegacyDecoder::open("utf-8"));
  EXPECT_FALSE(LegacyDecoder::open("windows-1252"));
  EXPECT_FALSE(LegacyDecoder::open("replacement"));
}

// Text of each encoding, made by iconv and read back by ICU: whole, and fed one byte at a time so that
// every sequence is cut.
TEST(LegacyDecoder, ReadsTextAsIconvWritesIt) {
  const struct {
    const char* encoding;
    const char* iconvName;
    const char* text;  // UTF-8
  } cases[] = {
      {"shift_jis", "CP932", "日本語のページ、半角ｶﾀｶﾅ①"},
      {"euc-jp", "EUC-JP", "日本語のページ"},
      {"iso-2022-jp", "ISO-2022-JP", "a 日本語 b"},
      {"gbk", "GBK", "简体中文网页"},
      {"gb18030", "GB18030", "简体中文 € 𠀀"},
      {"big5", "BIG5-HKSCS", "繁體中文網頁"},
      {"euc-kr", "CP949", "한국어 웹 페이지 똠방각하"},
      {"koi8-r", "KOI8-R", "Русский текст"},
      {"windows-1251", "CP1251", "Русский текст „“"},
      {"iso-8859-2", "ISO-8859-2", "Zażółć gęślą jaźń"},
      {"iso-8859-7", "ISO-8859-7", "Ελληνικά"},
      {"windows-1255", "CP1255", "עברית"},
      {"ibm866", "CP866", "Русский"},
      {"windows-874", "CP874", "ภาษาไทย"},
  };
  for (const auto& c : cases) {
    const std::string text = c.text;
    const std::optional<std::string> bytes = testing::IconvConvert(text, "UTF-8", c.iconvName);
    ASSERT_TRUE(bytes) << c.iconvName;
    const QString expected = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    ASSERT_EQ(testing::IconvDecode(*bytes, c.iconvName), expected) << c.iconvName;
    EXPECT_EQ(decode(c.encoding, *bytes), expected) << c.encoding;
    EXPECT_EQ(decode(c.encoding, *bytes, 1), expected) << c.encoding << " byte by byte";
  }
}

// Qt's decoder by name dropped a sequence cut off by the end of the text and gave U+001A for bytes that
// Shift_JIS does not map; each is U+FFFD.
TEST(LegacyDecoder, BrokenAndCutOffSequencesGiveReplacements) {
  EXPECT_EQ(decode("shift_jis", "a\x82"), QString::fromUtf16(u"a\uFFFD"));
  EXPECT_EQ(decode("shift_jis", "a\x82", 1), QString::fromUtf16(u"a\uFFFD"));
  EXPECT_EQ(decode("shift_jis", "\xA0z\xFF"), QString::fromUtf16(u"\uFFFDz\uFFFD"));
  EXPECT_EQ(decode("shift_jis", "\x1A\x1C\x7F"), QString::fromUtf16(u"\u001A\u001C\u007F"));
  EXPECT_EQ(decode("euc-jp", "\xA4"), QString::fromUtf16(u"\uFFFD"));
  EXPECT_EQ(decode("iso-8859-8", "\xA1"), QString::fromUtf16(u"\uFFFD"));
}

}  // namespace
}  // namespace ferrowend
