/*
 * Checks the XLSX cell-text writer against expected UTF-8 bytes. Units XML cannot hold (NUL,
 * U+FFFE, U+FFFF, lone surrogates) become _xHHHH_ escapes. An underscore that would open a
 * valid-looking escape becomes _x005F_. Everything else is passed on encoded as is. A second test
 * checks that the byte room reserved up front is enough.
 */
#include "platform/XlsxCellText.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;

QByteArray CellText(const QString& text) {
  QByteArray out(XlsxCellTextRoom(text.size()), '\0');
  // The writer returns its end pointer, so its distance from the start is the number of bytes to
  // keep out of the room reserved.
  out.truncate(AppendXlsxCellText(out.data(), text) - out.data());
  return out;
}

TEST(XlsxCellText, WritesAsEscapesWhatXmlCannotHoldAndAnUnderscoreThatWouldReadAsOne) {
  const struct {
    QString text;
    QByteArray written;
  } cases[] = {
      {u"plain caf\u00e9 \u4e2d"_s, "plain caf\xc3\xa9 \xe4\xb8\xad"},
      {QStringView(u"a\0b", 3).toString(), "a_x0000_b"},
      {u"\uFFFE|\uFFFF|\uFFFD"_s, "_xFFFE_|_xFFFF_|\xef\xbf\xbd"},
      {QString(QChar(0xD800)) + u"x"_s + QChar(0xDFFF), "_xD800_x_xDFFF_"},
      {u"a"_s + QChar(0xD83D), "a_xD83D_"},
      {u"\U0001F600"_s, "\xf0\x9f\x98\x80"},
      {QString(QChar(0xDE00)) + QChar(0xD83D), "_xDE00__xD83D_"},
      // The library escapes these controls and XML's markup itself: passed on as they are.
      {u"\u0001\t\n\r\u001F<&>"_s, "\x01\t\n\r\x1f<&>"},
      {u"_x000D_ _x005f_ _xabcD_"_s, "_x005F_x000D_ _x005F_x005f_ _x005F_xabcD_"},
      {u"__x0041_"_s, "__x005F_x0041_"},
      {QStringView(u"_x0041\0", 7).toString(), "_x005F_x0041_x0000_"},
      {u"_x0041\u0001"_s, "_x005F_x0041\x01"},
      {u"_X0041_ _x004G_ _x041_ _x"_s, "_X0041_ _x004G_ _x041_ _x"},
      {QString(), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellText(c.text).toStdString(), c.written.toStdString()) << c.text.toStdString();
  }
}

TEST(XlsxCellText, TheRoomGivenSufficesForTheLongestEscapes) {
  for (const QString& text : {QString(5, QChar(0)), QString(3, QChar(0xFFFF)), u"_x0000__x0000_"_s}) {
    EXPECT_LE(CellText(text).size(), XlsxCellTextRoom(text.size()));
  }
  // Four NULs write four seven-byte escapes, 28 bytes in all, and the equality shows the room
  // given is exactly that for them.
  EXPECT_EQ(CellText(QString(4, QChar(0))).size(), XlsxCellTextRoom(4));
}

}  // namespace
}  // namespace ferrowend
