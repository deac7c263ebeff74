/*
 * Checks the bytes SaveListViewAsText leaves at a path. A caption row names only the columns whose
 * first-row cell is non-empty, each non-empty cell is followed by a tab, and each row ends with CR
 * LF. The text is in a Windows code page when every character has a byte there, and otherwise in
 * UTF-8 after a byte order mark. Further tests cover an empty table, a longer old file, a missing
 * folder and rows that vanish mid-save, and ForEachResultsTextPiece's count of calls to the
 * serving callback.
 */
#include "TempFiles.h"
#include "fakes/FakeOutputs.h"
#include "output/ResultsTextFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::FakeTable;
using testing::TempFiles;

// An unopenable file reads as "<missing>", so a failure message tells an absent file apart from an
// empty one.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct TextFileCase {
  const char* name;
  std::vector<FakeTable::Row> rows;
  QByteArray expected;
};

class ResultsTextFileBytes : public ::testing::TestWithParam<TextFileCase> {};

TEST_P(ResultsTextFileBytes, AreTheDesignedBytes) {
  TempFiles files;
  FakeTable table;
  table.rows = GetParam().rows;
  const QString path = files.path(u"out.txt"_s);
  // The serving callback does nothing here; only the written bytes are checked.
  SaveListViewAsText(table, path, [] {});
  EXPECT_EQ(ReadAll(path), GetParam().expected);
}

// In the code-page case é, € and ’ become the single bytes E9, 80 and 92, with no mark. One
// character without such a byte, as 中, switches the whole file to UTF-8 behind EF BB BF, so é then
// takes the two bytes C3 A9.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultsTextFileBytes,
    ::testing::Values(TextFileCase{"NormalSearch",
                                   {{{u"/a.htm"_s, u"...x..."_s}}, {{u"/b c.htm"_s, u"y"_s}}},
                                   "File\tValue\t\r\n/a.htm\t...x...\t\r\n/b c.htm\ty\t\r\n"},
                      TextFileCase{"EmptyFirstRowValueLeavesOnlyFileInTheCaption",
                                   {{{u"/a.htm"_s, u""_s}}, {{u"/b.htm"_s, u"v"_s}}},
                                   "File\t\r\n/a.htm\t\r\n/b.htm\tv\t\r\n"},
                      TextFileCase{
                          "EmptyFileCellMovesTheValueLeft", {{{u""_s, u"v"_s}}}, "Value\t\r\nv\t\r\n"},
                      TextFileCase{"TabAndLineBreakInsideACellAreWrittenUnchanged",
                                   {{{u"/a"_s, u"x\ty\r\nz="_s}}},
                                   "File\tValue\t\r\n/a\tx\ty\r\nz=\t\r\n"},
                      TextFileCase{"WindowsCodePageBytesWhenEveryCharacterHasOne",
                                   {{{u"/caf\u00e9"_s, u"\u20ac \u2019"_s}}},
                                   "File\tValue\t\r\n/caf\xe9\t\x80 \x92\t\r\n"},
                      TextFileCase{"Utf8WithAMarkWhenACharacterHasNoCode",
                                   {{{u"/caf\u00e9"_s, u"\u4e2d"_s}}},
                                   "\xEF\xBB\xBF"
                                   "File\tValue\t\r\n/caf\xC3\xA9\t\xE4\xB8\xAD\t\r\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// With no rows there is no caption either, and the existing file is not truncated: its old bytes
// survive.
TEST(ResultsTextFile, EmptyTableWritesNothingAndLeavesTheFileAlone) {
  TempFiles files;
  const QString path = files.write(u"old.txt"_s, "old bytes");
  SaveListViewAsText(FakeTable(), path, [] {});
  EXPECT_EQ(ReadAll(path), QByteArray("old bytes"));
}

// The new 20 bytes must not be followed by the remaining tail of the old 1000.
TEST(ResultsTextFile, SavingOverALongerFileLeavesNoTraceOfIt) {
  TempFiles files;
  const QString path = files.write(u"old.txt"_s, QByteArray(1000, 'z'));
  FakeTable table;
  table.rows = {{{u"/a"_s, u"v"_s}}};
  SaveListViewAsText(table, path, [] {});
  EXPECT_EQ(ReadAll(path), QByteArray("File\tValue\t\r\n/a\tv\t\r\n"));
}

// The save throws Failure, and no file appears at the path afterwards.
TEST(ResultsTextFile, MissingFolderFailsAndWritesNothing) {
  TempFiles files;
  FakeTable table;
  table.rows = {{{u"/a"_s, u"v"_s}}};
  const QString path = files.path(u"missing/out.txt"_s);
  EXPECT_THROW(SaveListViewAsText(table, path, [] {}), Failure);
  EXPECT_FALSE(QFile::exists(path));
}

TEST(ResultsTextFile, RowsRemovedWhileServingFailAndTheOldFileStaysWhole) {
  TempFiles files;
  const QString path = files.write(u"old.txt"_s, "old bytes");
  FakeTable table;
  table.rows = {{{u"/a"_s, u"v"_s}}, {{u"/b"_s, u"w"_s}}};
  int served = 0;
  EXPECT_THROW(SaveListViewAsText(table, path,
                                  [&] {
                                    // The two caption serves come first, so the fourth call falls
                                    // inside the data rows. Clearing them there must fail the
                                    // save, and the old file must still hold its bytes afterwards.
                                    if (++served == 4) table.rows.clear();
                                  }),
               Failure);
  EXPECT_EQ(ReadAll(path), QByteArray("old bytes"));
}

TEST(ResultsTextFile, ServesTheWindowOncePerCaptionCellRowAndCell) {
  FakeTable table;
  table.rows = {{{u"/a"_s, u"v"_s}}, {{u"/b"_s, u""_s}}};
  int served = 0;
  ForEachResultsTextPiece(
      table, [&] { ++served; }, [](QStringView) {});
  // Two caption cells, then for each of the two rows one serve for the row and one per column: 2 +
  // 2 × (1 + 2) = 8. The second row's empty value is still counted, so serves follow columns, not
  // written cells.
  EXPECT_EQ(served, 2 + 2 * (1 + 2));
}

}  // namespace
}  // namespace ferrowend
