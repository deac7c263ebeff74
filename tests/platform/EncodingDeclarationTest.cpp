/*
 * Checks the search of a document's first bytes for a declared encoding, and the mapping of
 * encoding labels to the standard's names. Each prescan case pairs raw bytes with the canonical
 * name DeclaredEncoding should return, or nullopt when nothing counts as a declaration. The cases
 * cover meta tags, http-equiv content, comments, other tags' attributes, the XML declaration,
 * UTF-16 byte patterns and the 1024-byte limit. The label cases call EncodingOfLabel directly.
 */
#include "platform/EncodingDeclaration.h"
#include "platform/EncodingLabels.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrowend {
namespace {
using namespace std::string_literals;

// One prescan case. Its name becomes the suffix of the generated test name, so it must be unique
// and made only of letters, digits and underscores.
struct DeclarationCase {
  const char* name;
  std::string bytes;
  std::optional<std::string_view> encoding;
};

class Declarations : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(Declarations, AreFoundAsBrowsersFindThem) {
  const DeclarationCase& c = GetParam();
  EXPECT_EQ(DeclaredEncoding(c.bytes), c.encoding);
}

// A thousand bytes of text. Two of them put a declaration past byte 2000, well beyond the 1024
// bytes the prescan looks at.
const std::string Filler(1000, 'x');

// The 1024 cases rest on the tag's length. "<meta charset=big5>" is 19 bytes, so 1005 spaces end
// its ">" at byte 1024 and it is found, while 1006 spaces push the ">" to byte 1025 and it is not.
// Found labels come back as the standard's names: latin1 and us-ascii give windows-1252, and a
// utf-16 declaration gives utf-8. The UTF-16 cases use the s suffix so the embedded NUL bytes stay
// in the string.
INSTANTIATE_TEST_SUITE_P(
    Prescan, Declarations,
    ::testing::Values(
        DeclarationCase{"MetaCharset", "<html><head><meta charset=\"utf-8\">", "utf-8"},
        DeclarationCase{"MetaCharsetUnquotedUpperCase", "<META CHARSET=Shift_JIS>", "shift_jis"},
        DeclarationCase{"MetaCharsetSingleQuotesAndSpaces", "<meta  charset = ' koi8-r ' >", "koi8-r"},
        DeclarationCase{"MetaAfterSlash", "<meta/charset=gbk>", "gbk"},
        DeclarationCase{"HttpEquiv",
                        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">", "euc-jp"},
        DeclarationCase{"HttpEquivAfterContent",
                        "<meta content='text/html;charset=\"windows-1251\"' http-equiv=content-type>",
                        "windows-1251"},
        DeclarationCase{"ContentWithoutHttpEquiv", "<meta name=description content=\"charset=utf-8\">",
                        std::nullopt},
        DeclarationCase{"HttpEquivOfAnotherKind", "<meta http-equiv=refresh content=\"0; charset=utf-8\">",
                        std::nullopt},
        DeclarationCase{"InAComment", "<!-- <meta charset=\"utf-8\"> -->", std::nullopt},
        DeclarationCase{"AfterAComment", "<!-- old: <meta charset=\"big5\"> --><meta charset=\"utf-8\">",
                        "utf-8"},
        DeclarationCase{"AfterAnEmptyComment", "<!--><meta charset=\"euc-kr\">", "euc-kr"},
        DeclarationCase{"InAnotherTagsAttribute", "<a title='<meta charset=utf-8>'>x</a>", std::nullopt},
        // The doctype ends at the first ">", inside its quotes: the <meta> there is passed over whole.
        DeclarationCase{"InADoctype", "<!DOCTYPE x '<meta charset=big5>'><meta charset=gb18030>", "gb18030"},
        DeclarationCase{"FirstOfTwoCharsetAttributes", "<meta charset=koi8-r charset=utf-8>", "koi8-r"},
        DeclarationCase{"UnknownLabelThenALaterOne", "<meta charset=klingon><meta charset=iso-8859-2>",
                        "iso-8859-2"},
        DeclarationCase{"MetaWithoutSpaceIsNoMeta", "<metacharset=utf-8>", std::nullopt},
        DeclarationCase{"Utf8Aliases", "<meta charset=unicode-1-1-utf-8>", "utf-8"},
        DeclarationCase{"Latin1IsWindows1252", "<meta charset=latin1>", "windows-1252"},
        DeclarationCase{"AsciiIsWindows1252", "<meta charset=us-ascii>", "windows-1252"},
        DeclarationCase{"DeclaredUtf16IsUtf8", "<meta charset=utf-16>", "utf-8"},
        DeclarationCase{"UserDefinedIsWindows1252", "<meta charset=x-user-defined>", "windows-1252"},
        DeclarationCase{"ReplacementLabel", "<meta charset=iso-2022-kr>", "replacement"},
        DeclarationCase{"XmlDeclaration", "<?xml version=\"1.0\" encoding='ISO-8859-7'?><html>",
                        "iso-8859-7"},
        DeclarationCase{"XmlDeclarationUtf16IsUtf8", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "utf-8"},
        DeclarationCase{"MetaBeforeTheXmlDeclarationsEncoding",
                        "<?xml version=\"1.0\" encoding=\"euc-jp\"?><meta charset=\"shift_jis\">",
                        "shift_jis"},
        DeclarationCase{"XmlDeclarationNotAtTheStart", " <?xml version=\"1.0\" encoding=\"koi8-r\"?>",
                        std::nullopt},
        DeclarationCase{"XmlDeclarationWithoutItsEnd", "<?xml version=\"1.0\" encoding=\"koi8-r\"",
                        std::nullopt},
        DeclarationCase{"Utf16LittleEndianXml", "<\0?\0x\0m\0l\0"s, "utf-16le"},
        DeclarationCase{"Utf16BigEndianXml", "\0<\0?\0x\0m\0l"s, "utf-16be"},
        DeclarationCase{"EndingAtByte1024", std::string(1024 - 19, ' ') + "<meta charset=big5>", "big5"},
        DeclarationCase{"CutByByte1024", std::string(1024 - 18, ' ') + "<meta charset=big5>", std::nullopt},
        DeclarationCase{"Beyond1024Bytes", Filler + Filler + "<meta charset=\"utf-8\">", std::nullopt},
        DeclarationCase{"NoDeclaration", "<html><head><title>caf\xE9</title>", std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Labels are matched without regard to case and after trimming surrounding whitespace, but
// anything else must match exactly. An inner space, an underscore in place of the hyphen, or an
// empty label gives nullopt.
TEST(EncodingLabels, NameTheStandardsEncodings) {
  const struct {
    const char* label;
    std::optional<std::string_view> encoding;
  } cases[] = {
      {"utf8", "utf-8"},
      {" UTF-8\t", "utf-8"},
      {"x-sjis", "shift_jis"},
      {"windows-31j", "shift_jis"},
      {"cp1251", "windows-1251"},
      {"iso_8859-1:1987", "windows-1252"},
      {"ks_c_5601-1987", "euc-kr"},
      {"x-mac-ukrainian", "x-mac-cyrillic"},
      {"gb2312", "gbk"},
      {"utf-8 x", std::nullopt},
      {"", std::nullopt},
      {"utf_8", std::nullopt},
  };
  // Streaming the label names the failing case in the message.
  for (const auto& c : cases) EXPECT_EQ(EncodingOfLabel(c.label), c.encoding) << c.label;
}

}  // namespace
}  // namespace ferrowend
