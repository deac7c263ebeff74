// Pages read in the encoding they declare: each page of the table is read in every way the program
// reads a file, and its text checked against a decoder of its own (iconv for legacy encodings, the
// Encoding Standard's UTF-8 decoder written out step for step).
#include "search/FileText.h"

#include "IconvText.h"
#include "ReferenceUtf8.h"
#include "fakes/MemorySource.h"
#include "platform/TextDecoding.h"
#include "search/Searcher.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace ferrowend {
namespace {

constexpr std::size_t Block = 4 * 65536;  // the streaming read block

std::string encoded(const char* utf8, const char* iconvName) {
  const std::optional<std::string> bytes = testing::IconvConvert(utf8, "UTF-8", iconvName);
  if (!bytes) throw std::runtime_error(std::string("iconv cannot write ") + iconvName);
  return *bytes;
}

// A page: its head, then `lead` ASCII bytes, then `body` repeated to about `size` bytes.
std::string page(const std::string& head, std::size_t lead, const std::string& body, std::size_t size) {
  std::string bytes = head + std::string(lead, 'a');
  while (bytes.size() < size) bytes += body;
  return bytes;
}

struct PageCase {
  const char* name;
  std::string bytes;
  std::function<QString(const std::string&)> expected;
  TextEncoding encoding;
};

std::function<QString(const std::string&)> byIconv(const char* iconvName) {
  return [iconvName](const std::string& bytes) {
    const std::optional<QString> text = testing::IconvDecode(bytes, iconvName);
    return text ? *text : QStringLiteral("(iconv cannot read it)");
  };
}

const std::function<QString(const std::string&)> ByStandardUtf8 = [](const std::string& bytes) {
  return testing::ReferenceUtf8Decode(bytes);
};

QStringList chunksOf(FileText&& text, bool restartable = false) {
  QStringList chunks;
  const FileText::Restart restart = [&] { chunks.clear(); };
  text.forEachChunk([&](const ChunkView& chunk) { chunks << chunk.mid(0, chunk.size()); },
                    restartable ? restart : FileText::Restart());
  return chunks;
}

FileText::Opener openerOf(const std::string& bytes) {
  return [&bytes] { return std::make_unique<testing::MemorySource>(bytes); };
}

class DeclaredPages : public ::testing::TestWithParam<PageCase> {};

// Every reading gives the same chunks: the whole text, cut every 65,536 characters.
TEST_P(DeclaredPages, EveryReadingGivesTheDeclaredText) {
  const PageCase& c = GetParam();
  EXPECT_EQ(DetectTextEncoding(c.bytes).encoding, c.encoding);
  const QString expected = c.expected(c.bytes);
  ASSERT_EQ(DecodeFileText(c.bytes), expected);

  QStringList fromBytes;
  ForEachChunkOfBytes(c.bytes, [&](const ChunkView& chunk) { fromBytes << chunk.mid(0, chunk.size()); });
  ASSERT_EQ(fromBytes.join(QString()), expected);
  for (qsizetype i = 0; i + 1 < fromBytes.size(); ++i) ASSERT_EQ(fromBytes[i].size(), FileText::ChunkSize);
  ASSERT_TRUE(fromBytes.size() == 1 || !fromBytes.back().isEmpty());

  EXPECT_EQ(chunksOf(FileText(openerOf(c.bytes), FileText::Reading::Whole)), fromBytes) << "whole";
  EXPECT_EQ(chunksOf(FileText(openerOf(c.bytes), FileText::Reading::Streamed), true), fromBytes)
      << "streamed, served again when it proves not UTF-8";
  EXPECT_EQ(chunksOf(FileText(openerOf(c.bytes), FileText::Reading::Streamed)), fromBytes)
      << "streamed, checked first";
  EXPECT_EQ(chunksOf(FileText(openerOf(c.bytes)(), FileText::Reading::Streamed)), fromBytes)
      << "streamed, opened once";
}

const std::string Japanese = "日本語のページです。検索語は東京。";
const std::string Russian = "Русский текст, поиск слова Москва. ";
const std::string Chinese = "简体中文网页，搜索北京。";
const std::string Korean = "한국어 웹 페이지, 서울 검색. ";

// Valid UTF-8 with a broken sequence of each kind between its characters.
const std::string BrokenUtf8 =
    "caf\xC3\xA9 \xE2\x82 x \xF0\x9F\x98\x80 \xF0\x9F\x98 \xC0\xAF \xED\xA0\x80 \x80 ";

INSTANTIATE_TEST_SUITE_P(
    Pages, DeclaredPages,
    ::testing::Values(
        PageCase{"MetaCharsetShiftJis",
                 page("<meta charset=\"shift_jis\">", 0, encoded(Japanese.c_str(), "CP932"), 600000),
                 byIconv("CP932"), TextEncoding::Legacy},
        // Two read blocks of ASCII go out before the first byte of Shift_JIS comes.
        PageCase{"ShiftJisAfterTwoBlocksOfAscii",
                 page("<meta charset=sjis>", 2 * Block + 100, encoded(Japanese.c_str(), "CP932"), 3 * Block),
                 byIconv("CP932"), TextEncoding::Legacy},
        PageCase{"ShiftJisLateInASmallPage",
                 page("<meta charset=sjis>", 70000, encoded(Japanese.c_str(), "CP932"), 80000),
                 byIconv("CP932"), TextEncoding::Legacy},
        PageCase{"HttpEquivKoi8r",
                 page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">", 0,
                      encoded(Russian.c_str(), "KOI8-R"), 300000),
                 byIconv("KOI8-R"), TextEncoding::Legacy},
        PageCase{"XmlDeclarationEucJp",
                 page("<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n", 0, encoded(Japanese.c_str(), "EUC-JP"),
                      300000),
                 byIconv("EUC-JP"), TextEncoding::Legacy},
        PageCase{"Gb2312LabelIsGbk",
                 page("<meta charset=gb2312>", 0, encoded(Chinese.c_str(), "GBK"), 300000), byIconv("GBK"),
                 TextEncoding::Legacy},
        PageCase{"Big5",
                 page("<meta charset=big5>", 0, encoded("繁體中文網頁，搜尋台北。", "BIG5-HKSCS"), 300000),
                 byIconv("BIG5-HKSCS"), TextEncoding::Legacy},
        PageCase{"EucKr", page("<meta charset=euc-kr>", 0, encoded(Korean.c_str(), "CP949"), 300000),
                 byIconv("CP949"), TextEncoding::Legacy},
        PageCase{"Windows1251",
                 page("<meta charset=windows-1251>", 0, encoded(Russian.c_str(), "CP1251"), 300000),
                 byIconv("CP1251"), TextEncoding::Legacy},
        PageCase{"Iso88597",
                 page("<meta charset=iso-8859-7>", 0, encoded("Ελληνικά κείμενα. ", "ISO-8859-7"), 300000),
                 byIconv("ISO-8859-7"), TextEncoding::Legacy},
        // Seven-bit text whose escape sequences switch to Japanese, beginning after two blocks of ASCII.
        // Each piece ends in ASCII: two escape sequences in a row are an error to the Encoding Standard
        // (and to ICU), not to iconv.
        PageCase{"Iso2022JpLate",
                 page("<meta charset=iso-2022-jp>", 2 * Block + 100,
                      encoded((Japanese + " ").c_str(), "ISO-2022-JP"), 3 * Block),
                 byIconv("ISO-2022-JP"), TextEncoding::Legacy},
        PageCase{"Iso2022JpThenUtf8IsUtf8",
                 page("<meta charset=iso-2022-jp>" + encoded(Japanese.c_str(), "ISO-2022-JP"), 2 * Block, "é",
                      2 * Block + 200),
                 byIconv("UTF-8"), TextEncoding::Utf8},
        PageCase{"ShiftJisDeclaredButValidUtf8", page("<meta charset=shift_jis>", 0, Japanese, 300000),
                 byIconv("UTF-8"), TextEncoding::Utf8},
        PageCase{"ShiftJisDeclaredButAscii", page("<meta charset=shift_jis>", 300000, "", 0),
                 byIconv("ASCII"), TextEncoding::Legacy},
        PageCase{"DeclaredUtf8WithBrokenBytes", page("<meta charset=\"utf-8\">", 0, BrokenUtf8, 300000),
                 ByStandardUtf8, TextEncoding::Utf8},
        PageCase{"DeclaredUtf8BrokenAfterTwoBlocks",
                 page("<meta charset=utf-8>", 0, "é€😀", 2 * Block) + BrokenUtf8 + page("", 0, "é€😀", Block),
                 ByStandardUtf8, TextEncoding::Utf8},
        PageCase{"DeclaredUtf8CutOffAtTheEnd", page("<meta charset=utf-8>", 0, "é€😀", Block) + "\xF0\x9F\x98",
                 ByStandardUtf8, TextEncoding::Utf8},
        PageCase{"Utf8AliasInHttpEquiv",
                 page("<meta http-equiv=content-type content='text/html;charset=unicode-1-1-utf-8'>", 0,
                      BrokenUtf8, 100000),
                 ByStandardUtf8, TextEncoding::Utf8},
        PageCase{"DeclaredUtf16IsUtf8", page("<meta charset=utf-16>", 0, BrokenUtf8, 1000), ByStandardUtf8,
                 TextEncoding::Utf8},
        PageCase{"XmlDeclaredUtf8", page("<?xml version='1.0' encoding='utf8'?>", 0, BrokenUtf8, 1000),
                 ByStandardUtf8, TextEncoding::Utf8},
        // Not declared: read as Windows-1252.
        PageCase{"DeclarationInAComment",
                 page("<!-- <meta charset=koi8-r> -->", 0, encoded(Russian.c_str(), "KOI8-R"), 100000),
                 byIconv("CP1252"), TextEncoding::SingleByte},
        PageCase{"DeclarationBeyond1024Bytes",
                 page(std::string(1100, ' ') + "<meta charset=koi8-r>", 0, encoded(Russian.c_str(), "KOI8-R"),
                      100000),
                 byIconv("CP1252"), TextEncoding::SingleByte},
        PageCase{"Latin1LabelIsWindows1252",
                 page("<meta charset=iso-8859-1>", 0, "caf\xE9 \x80 \x93q\x94 ", 100000), byIconv("CP1252"),
                 TextEncoding::SingleByte},
        PageCase{"ReplacementLabelIsNoDeclaration", page("<meta charset=iso-2022-kr>", 0, "caf\xE9 ", 1000),
                 byIconv("CP1252"), TextEncoding::SingleByte},
        PageCase{"Utf16XmlWithoutMark", encoded("<?xml version=\"1.0\"?><a>é€😀</a>", "UTF-16LE"),
                 byIconv("UTF-16LE"), TextEncoding::Utf16LE},
        PageCase{"NothingDeclaredStaysWindows1252", page("<html>", 0, "caf\xE9 ", 1000), byIconv("CP1252"),
                 TextEncoding::SingleByte}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The rows a term gives in a page read streamed, with the test of its bytes the search makes, and the
// chunks served.
struct Served {
  qsizetype rows = 0;
  int chunks = 0;
};

Served servedFor(const std::string& bytes, const QString& term) {
  const Searcher searcher(term, false);
  Served served;
  FileText(openerOf(bytes), FileText::Reading::Streamed)
      .forEachChunk(
          [&](const ChunkView& chunk) {
            ++served.chunks;
            searcher.forEachMatch(chunk, [&](qsizetype) { ++served.rows; });
          },
          {}, {[&](std::string_view part) { return searcher.mayOccurIn(part); }, searcher.mostBytes()});
  return served;
}

// The bytes of a page in a legacy encoding never hold a term's UTF-8: the test of its bytes must not keep
// such a page from being searched, while a page in UTF-8 that lacks the term's bytes still is not.
TEST(DeclaredPages, LegacyPageIsSearchedThoughItsBytesLackTheTermsOwn) {
  const struct {
    std::string bytes;
    const char* iconvName;
    const char* term;
  } cases[] = {
      {page("<meta charset=shift_jis>", 0, encoded(Japanese.c_str(), "CP932"), 2 * Block), "CP932", "東京"},
      {page("<meta charset=koi8-r>", 0, encoded(Russian.c_str(), "KOI8-R"), 5000), "KOI8-R", "Москва"},
      {page("<meta charset=utf-8>", 0, Japanese, 2 * Block), "UTF-8", "Osaka"},
  };
  for (const auto& c : cases) {
    const QString term = QString::fromUtf8(c.term);
    const std::optional<QString> text = testing::IconvDecode(c.bytes, c.iconvName);
    ASSERT_TRUE(text) << c.iconvName;
    const Served served = servedFor(c.bytes, term);
    EXPECT_EQ(served.rows, text->count(term)) << c.iconvName;
    // A page in UTF-8 whose bytes lack the term is left unread.
    EXPECT_EQ(served.chunks == 0, text->count(term) == 0) << c.iconvName;
  }
}

}  // namespace
}  // namespace ferrowend
