/*
 * Checks how PlanSheets and FillSheets lay a results table out on workbook sheets, using a
 * RecordingWorkbook that notes each cell as "row,column=text" along with each sheet's column
 * widths. The cases cover the caption row, the removal of "=" from values, cells shifted left past
 * empty ones, and rows that stay empty. They also cover the split past the row limit, with the
 * caption repeated on each sheet, and widths taken from each sheet's longest text.
 */
#include "fakes/FakeOutputs.h"
#include "output/SheetLayout.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::FakeTable;
using testing::RecordingWorkbook;

// Plans the sheets under rowLimit and fills a recording workbook with them, both serving callbacks
// doing nothing; the closed flag is never checked.
std::vector<RecordingWorkbook::Sheet> Export(const FakeTable& table, qsizetype rowLimit = SheetRowLimit) {
  std::vector<RecordingWorkbook::Sheet> sheets;
  bool closed = false;
  RecordingWorkbook workbook(&sheets, &closed);
  FillSheets(table, PlanSheets(table, rowLimit, [] {}), workbook, [] {});
  return sheets;
}

struct SheetCase {
  const char* name;
  std::vector<FakeTable::Row> rows;
  QStringList cells;
};

class SheetCells : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetCells, ArePackedAsDesigned) {
  FakeTable table;
  table.rows = GetParam().rows;
  const auto sheets = Export(table);
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].cells, GetParam().cells);
}

// Equals signs vanish from values only, so "=x==y=" gives "xy". A value made only of them is still
// written as an empty cell, whereas an empty value gets no cell at all. An all-empty row writes
// nothing yet still moves later rows down, so "/c" lands on row 3.
INSTANTIATE_TEST_SUITE_P(
    Table, SheetCells,
    ::testing::Values(SheetCase{"NormalSearch",
                                {{{u"/a.htm"_s, u"...x..."_s}}, {{u"/b.htm"_s, u"y"_s}}},
                                {u"0,0=File"_s, u"0,1=Value"_s, u"1,0=/a.htm"_s, u"1,1=...x..."_s,
                                 u"2,0=/b.htm"_s, u"2,1=y"_s}},
                      SheetCase{"EqualsRemovedFromValuesKeptInPaths",
                                {{{u"/a=b.htm"_s, u"=x==y="_s}}},
                                {u"0,0=File"_s, u"0,1=Value"_s, u"1,0=/a=b.htm"_s, u"1,1=xy"_s}},
                      SheetCase{"EmptyFirstRowValueLeavesOnlyFileInTheCaptionRow",
                                {{{u"/a"_s, u""_s}}, {{u"/b"_s, u"v"_s}}},
                                {u"0,0=File"_s, u"1,0=/a"_s, u"2,0=/b"_s, u"2,1=v"_s}},
                      SheetCase{"EmptyFileCellPutsTheValueInTheFirstColumn",
                                {{{u"/a"_s, u"v"_s}}, {{u""_s, u"w"_s}}},
                                {u"0,0=File"_s, u"0,1=Value"_s, u"1,0=/a"_s, u"1,1=v"_s, u"2,0=w"_s}},
                      SheetCase{
                          "AllEmptyRowStillTakesItsSheetRow",
                          {{{u"/a"_s, u"v"_s}}, {{u""_s, u""_s}}, {{u"/c"_s, u"w"_s}}},
                          {u"0,0=File"_s, u"0,1=Value"_s, u"1,0=/a"_s, u"1,1=v"_s, u"3,0=/c"_s, u"3,1=w"_s}},
                      SheetCase{"ValueMadeOnlyOfEqualsIsWrittenEmpty",
                                {{{u"/a"_s, u"=="_s}}},
                                {u"0,0=File"_s, u"0,1=Value"_s, u"1,0=/a"_s, u"1,1="_s}}),
    [](const auto& test) { return std::string(test.param.name); });

// With a limit of 3, each sheet holds the caption and two data rows, so five rows split 2, 2, 1.
// Each sheet restarts its row numbers at 0.
TEST(SheetLayout, RowsPastOneSheetContinueOnFurtherSheetsEachWithTheCaptionRow) {
  FakeTable table;
  for (int i = 1; i <= 5; ++i) table.rows.push_back({{u"/f"_s + QString::number(i), u"v"_s}});
  const auto sheets = Export(table, 3);  // a caption row and two data rows per sheet
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[0].cells,
            QStringList({u"0,0=File"_s, u"0,1=Value"_s, u"1,0=/f1"_s, u"1,1=v"_s, u"2,0=/f2"_s, u"2,1=v"_s}));
  EXPECT_EQ(sheets[1].cells,
            QStringList({u"0,0=File"_s, u"0,1=Value"_s, u"1,0=/f3"_s, u"1,1=v"_s, u"2,0=/f4"_s, u"2,1=v"_s}));
  EXPECT_EQ(sheets[2].cells, QStringList({u"0,0=File"_s, u"0,1=Value"_s, u"1,0=/f5"_s, u"1,1=v"_s}));
}

// Widths follow character counts. Column A's longest text is the 16 of "/a-long-path.htm", and
// column B's is the 5 of "Value", which outlasts "v" and "vv". With a limit of 2 the second sheet
// holds only "/b" and "vv", so the captions' 4 and 5 win.
TEST(SheetLayout, WidthsFollowEachSheetsLongestTextCaptionsIncluded) {
  FakeTable table;
  table.rows = {{{u"/a-long-path.htm"_s, u"v"_s}}, {{u"/b"_s, u"vv"_s}}};
  const auto one = Export(table);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].widths, (std::vector<double>{ColumnWidthFor(16), ColumnWidthFor(5)}));
  const auto two = Export(table, 2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].widths, (std::vector<double>{ColumnWidthFor(4), ColumnWidthFor(5)}));
  // However long the text, ColumnWidthFor gives no more than 255.
  EXPECT_EQ(ColumnWidthFor(100000), 255);
}

}  // namespace
}  // namespace ferrowend
