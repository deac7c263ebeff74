#include "fakes/FakeOutputs.h"
#include "output/ClipboardText.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;

using testing::FakeClipboard;
using testing::FakeTable;

// The HTML form the clipboard offers for the rows; "<none>" when it offers none.
QString HtmlOf(const std::vector<FakeTable::Row>& rows) {
  FakeTable table;
  table.rows = rows;
  FakeClipboard clipboard;
  CopyListViewToClipboard(table, clipboard, [] {});
  return clipboard.html ? QString::fromUtf8(clipboard.html()) : u"<none>"_s;
}

QString Cell(const QString& html) {
  // Every expected cell has the same sdnum attribute; the spreadsheet test below names it as the
  // number format Calc reads.
  return u"<td sdnum=\"1033;1033;@\">"_s + html + u"</td>"_s;
}

TEST(ClipboardHtml, HoldsTheTickedRowsOneCellPerColumn) {
  const QString html = HtmlOf(
      {{{u"C:/a<b>&.htm"_s, u"x  "_s}, true}, {{u"skipped"_s, u"no"_s}, false}, {{u"b"_s, u""_s}, true}});
  // The unticked row is left out, the last cell "x  " loses its trailing spaces, an empty last
  // cell is an empty td, and the table closes right after the second ticked row.
  EXPECT_TRUE(html.contains(u"<tr>"_s + Cell(u"C:/a&lt;b&gt;&amp;.htm"_s) + Cell(u"x"_s) + u"</tr>\n<tr>"_s +
                            Cell(u"b"_s) + Cell(u""_s) + u"</tr>\n</table>"_s))
      << html.toStdString();
  EXPECT_FALSE(html.contains(u"skipped"_s));
}

TEST(ClipboardHtml, CellsAreFoundPastPaddingTabsInsideCellsAndLineBreaks) {
  const QString html =
      HtmlOf({{{u"a\tb"_s, u"one\r\ntwo  "_s}, true}, {{u"a-much-longer-path"_s, u"   "_s}, true}});
  // Unlike the plain text, the shorter first cell gets no padding; its tab becomes &#9;, the CRLF
  // becomes <br>, and the all-space last cell becomes empty.
  EXPECT_TRUE(html.contains(u"<tr>"_s + Cell(u"a&#9;b"_s) + Cell(u"one<br>two"_s) + u"</tr>\n<tr>"_s +
                            Cell(u"a-much-longer-path"_s) + Cell(u""_s) + u"</tr>\n"_s))
      << html.toStdString();
}

TEST(ClipboardHtml, NoneWhenNoRowIsTicked) {
  EXPECT_EQ(HtmlOf({{{u"a"_s, u"v"_s}, false}}), u"<none>"_s);
}

// Excel reads the style, LibreOffice Calc the number format of each cell.
TEST(ClipboardHtml, MarksEveryCellAsTextForSpreadsheets) {
  const QString html = HtmlOf({{{u"/p"_s, u"=1+1 table"_s}, true}});
  EXPECT_TRUE(html.contains(u"<style>td{mso-number-format:\"\\@\"}</style>"_s)) << html.toStdString();
  EXPECT_TRUE(html.contains(u"<tr>"_s + Cell(u"/p"_s) + Cell(u"=1+1 table"_s) + u"</tr>"_s))
      << html.toStdString();
}

struct CellCase {
  const char* name;
  QString text;  // a first cell, which keeps its own trailing spaces
  QString html;
};

class ClipboardHtmlCell : public ::testing::TestWithParam<CellCase> {};

TEST_P(ClipboardHtmlCell, ReadsBackAsTheCellsText) {
  // The case's text goes in the first cell, which keeps its trailing spaces, and a fixed "v"
  // follows so the fragment's end is known.
  const QString html = HtmlOf({{{GetParam().text, u"v"_s}, true}});
  EXPECT_TRUE(html.contains(u"<tr>"_s + Cell(GetParam().html) + Cell(u"v"_s))) << html.toStdString();
}

// Worked line-break case: "1\r\n2\r3\n4\n\r5" gives one break for CRLF, one each for a lone CR and
// a lone LF, and two for LF followed by CR. Control characters map to the Unicode Control Pictures
// block, U+0000 to U+2400 and U+007F to U+2421.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipboardHtmlCell,
    ::testing::Values(
        CellCase{"FormulaAndNumberLookingTextIsKept", u"=1+1 +2 -3 @4 0012 1/2"_s,
                 u"=1+1 +2 -3 @4 0012 1/2"_s},
        CellCase{"MarkupCharactersAreEscaped", u"<a href=\"x\">&amp;</a>"_s,
                 u"&lt;a href=&quot;x&quot;&gt;&amp;amp;&lt;/a&gt;"_s},
        CellCase{"SpacesHtmlWouldMergeOrDropAreReferences", u"  two  words "_s,
                 u" &#32;&#32;two&#32;&#32;words&#32;"_s},
        CellCase{"SpacesBesideLineBreaksAndTabsAreReferences", u"a \r\n b\t c"_s,
                 u"a&#32;<br> &#32;b&#9;&#32;c"_s},
        CellCase{"EachLineBreakFormIsOneBreak", u"1\r\n2\r3\n4\n\r5"_s, u"1<br>2<br>3<br>4<br><br>5"_s},
        CellCase{"ControlCharactersShowAsTheirPictures", u"a\u0000b\u0001c\u001f\u007f"_s,
                 u"a\u2400b\u2401c\u241f\u2421"_s},
        CellCase{"OtherTextIsKept", u"\u00e9\u4e2d\U0001F600\u0080"_s, u"\u00e9\u4e2d\U0001F600\u0080"_s}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ferrowend
