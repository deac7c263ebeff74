/*
 * Pins the plain-text form CopyListViewToClipboard writes and the retrying ClipboardSetText.
 * Copied runs the copy over a fake table and returns the clipboard text as UTF-8, or "<untouched>"
 * when nothing was set. The cases fix the layout: only ticked rows, the first cell padded with
 * spaces to the widest first cell of all rows, ticked or not, then a tab, the last cell with
 * trailing spaces trimmed, and CRLF. Further tests cover busy-clipboard retries, UTF-8 encoding,
 * how often the window is served, and rows removed while serving.
 */
#include "fakes/FakeOutputs.h"
#include "output/ClipboardText.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;

using testing::FakeClipboard;
using testing::FakeTable;

struct ClipboardCase {
  const char* name;
  std::vector<FakeTable::Row> rows;
  const char16_t* expected;
};

class ClipboardRendering : public ::testing::TestWithParam<ClipboardCase> {};

QString Copied(const std::vector<FakeTable::Row>& rows, FakeClipboard& clipboard) {
  FakeTable table;
  table.rows = rows;
  CopyListViewToClipboard(table, clipboard, [] {});
  return QString::fromUtf8(clipboard.text.value_or(QByteArray("<untouched>")));
}

TEST_P(ClipboardRendering, GivesTheDesignedText) {
  FakeClipboard clipboard;
  EXPECT_EQ(Copied(GetParam().rows, clipboard), QString::fromUtf16(GetParam().expected));
  // Even when no row is ticked the clipboard is cleared and then set, in that order, with empty
  // text.
  EXPECT_EQ(clipboard.operations, QStringList({QStringLiteral("clear"), QStringLiteral("set")}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClipboardRendering,
    ::testing::Values(ClipboardCase{"TwoTickedOneUntickedWiderRow",
                                    {{{u"C:/a.htm"_s, u"12345678"_s}, true},
                                     {{u"C:/b/cde.html"_s, u"x  "_s}, true},
                                     {{u"C:/folder/longer.html"_s, u"v"_s}, false}},
                                    u"C:/a.htm             \t12345678\r\nC:/b/cde.html        \tx\r\n"},
                      ClipboardCase{"EmptyLastCellEndsAfterTheTab",
                                    {{{u"a"_s, u""_s}, true}, {{u"abc"_s, u"v"_s}, false}},
                                    u"a  \t\r\n"},
                      ClipboardCase{
                          "AllSpaceLastCellIsTrimmedToTheTab", {{{u"ab"_s, u"   "_s}, true}}, u"ab\t\r\n"},
                      ClipboardCase{"FirstCellLongerThanAllOthersGetsNoPaddingButATab",
                                    {{{u"a-very-long-path"_s, u"v"_s}, true}, {{u"b"_s, u"w"_s}, true}},
                                    u"a-very-long-path\tv\r\nb               \tw\r\n"},
                      ClipboardCase{"NoneTickedLeavesEmptyText", {{{u"a"_s, u"v"_s}, false}}, u""},
                      ClipboardCase{"TabAndLineBreakInsideACellAreKept",
                                    {{{u"a\tb"_s, u"one\r\ntwo"_s}, true}},
                                    u"a\tb\tone\r\ntwo\r\n"},
                      ClipboardCase{"WidthsCountUtf16UnitsNotBytes",
                                    {{{u"\u00e9\u00e9"_s, u"x"_s}, true}, {{u"abc"_s, u"y"_s}, true}},
                                    u"\u00e9\u00e9 \tx\r\nabc\ty\r\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// With no rows at all the clipboard is not touched, unlike a table whose rows are all unticked.
TEST(ClipboardCopy, EmptyTableLeavesTheClipboardUntouched) {
  FakeClipboard clipboard;
  EXPECT_EQ(Copied({}, clipboard), u"<untouched>"_s);
  EXPECT_TRUE(clipboard.operations.isEmpty());
}

TEST(ClipboardCopy, BusyClipboardIsTriedAgainUpToAThousandTimes) {
  FakeClipboard clipboard;
  // The fake reports busy 999 times, so the 1000th clear succeeds and set is needed only once.
  clipboard.busyAttempts = 999;
  Copied({{{u"a"_s, u"v"_s}, true}}, clipboard);
  EXPECT_EQ(clipboard.clearAttempts, 1000);
  EXPECT_EQ(clipboard.setAttempts, 1);
  EXPECT_EQ(clipboard.text, QByteArray("a\tv\r\n"));

  FakeClipboard stuck;
  stuck.busyAttempts = 5000;
  // A clipboard busy longer than the retries allow makes ClipboardSetText give up and return false
  // after ClipboardAttempts set attempts.
  EXPECT_FALSE(ClipboardSetText(stuck, "x", nullptr));
  EXPECT_EQ(stuck.setAttempts, ClipboardAttempts);
}

TEST(ClipboardCopy, TextOutsideTheBasicPlaneAndLoneSurrogatesAreEncodedAsQtEncodesThem) {
  const QString astral = u"\U0001F600\u4e2d\u00e9"_s;
  const QString lone = QString(QChar(0xD800)) + u"x"_s + QChar(0xDC00);
  FakeClipboard clipboard;
  Copied({{{astral, lone}, true}, {{lone, astral}, true}}, clipboard);
  // In UTF-16 the astral text is 4 units (a surrogate pair plus two characters) and the
  // lone-surrogate text 3, so only the second row's first cell gets one space of padding.
  const QByteArray expected =
      astral.toUtf8() + "\t" + lone.toUtf8() + "\r\n" + lone.toUtf8() + " \t" + astral.toUtf8() + "\r\n";
  EXPECT_EQ(clipboard.text, expected);
}

TEST(ClipboardCopy, ServesTheWindowOncePerMeasuredCellAndPerRowAndTickedCell) {
  FakeTable table;
  table.rows = {{{u"a"_s, u"v"_s}, true}, {{u"b"_s, u"w"_s}, false}};
  FakeClipboard clipboard;
  int served = 0;
  CopyListViewToClipboard(table, clipboard, [&] { ++served; });
  // Two rows of two cells are measured (4), each row is checked (2), and the one ticked row's two
  // cells are written (2).
  EXPECT_EQ(served, 4 + 2 + 2);
}

TEST(ClipboardCopy, RowsRemovedWhileServingFailWithTheClipboardUntouched) {
  FakeTable table;
  table.rows = {{{u"a"_s, u"v"_s}, true}, {{u"b"_s, u"w"_s}, true}};
  FakeClipboard clipboard;
  // Serving empties the table partway through, so the copy throws Failure before the clipboard is
  // cleared or set.
  EXPECT_THROW(CopyListViewToClipboard(table, clipboard, [&] { table.rows.clear(); }), Failure);
  EXPECT_TRUE(clipboard.operations.isEmpty());
}

}  // namespace
}  // namespace ferrowend
