// The clipboard's plain text against its layout written out independently, and its HTML form checked
// for well-formed markup whose cells read back, by a minimal unescape, as the cells' text.
#include "FuzzCheck.h"
#include "fakes/FakeOutputs.h"
#include "output/ClipboardText.h"

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

using namespace ferrowend;
using testing::FakeClipboard;
using testing::FakeTable;

// Markup, formula and number characters, HTML's blanks, controls, a lone half of a surrogate pair each way
// and a whole pair, letters of one to three UTF-8 bytes.
using namespace std::string_view_literals;

constexpr std::u16string_view Alphabet =
    u"a b=+-@<>&\"'\t\r\n  \u0000\u0001\u001f\u007f\u0080\u00e9\u4e2d\ufffd\xd800\xdc00\xd83d\xde00;#/012"sv;

// Bytes from 0xF0 end a cell (0xF0), a ticked row (0xF1) or an unticked one (0xF2); the others pick a
// character. The first byte gives 1 to 3 columns.
FakeTable TableOf(const std::uint8_t* data, std::size_t size) {
  FakeTable table;
  const int columns = 1 + data[0] % 3;
  table.captions.clear();
  for (int c = 0; c < columns; ++c) table.captions << QStringLiteral("c");
  FakeTable::Row row;
  QString cell;
  for (std::size_t i = 1; i <= size; ++i) {
    const std::uint8_t b = i < size ? data[i] : 0xF1;
    if (b < 0xF0) {
      cell.append(QChar(Alphabet[b % Alphabet.size()]));
      continue;
    }
    if (row.cells.size() < columns) row.cells << cell;
    cell.clear();
    if (b == 0xF0) continue;
    while (row.cells.size() < columns) row.cells << QString();
    row.ticked = b == 0xF1;
    table.rows.push_back(row);
    row = {};
  }
  return table;
}

// Each ticked row: every cell but the last padded with spaces to its column's widest cell over all rows,
// in UTF-16 units; one TAB after it; the last cell without trailing spaces; CR LF.
QString DesignedText(const FakeTable& table) {
  std::vector<qsizetype> widths(std::size_t(table.columnCount()), 0);
  for (const auto& row : table.rows)
    for (int c = 0; c < table.columnCount(); ++c)
      widths[std::size_t(c)] = std::max(widths[std::size_t(c)], row.cells[c].size());
  QString text;
  for (const auto& row : table.rows) {
    if (!row.ticked) continue;
    for (int c = 0; c + 1 < table.columnCount(); ++c)
      text += row.cells[c].leftJustified(widths[std::size_t(c)], u' ') + u'\t';
    QString last = row.cells.last();
    while (last.endsWith(u' ')) last.chop(1);
    text += last + u"\r\n";
  }
  return text;
}

// The cells of each ticked row as the HTML must give them back: as in the plain text (UTF-8, so a lone
// surrogate is "?"), each line break one LF, other controls as their pictures.
std::vector<QString> ExpectedCells(const FakeTable& table) {
  std::vector<QString> cells;
  for (const auto& row : table.rows) {
    if (!row.ticked) continue;
    for (int c = 0; c < table.columnCount(); ++c) {
      QString cell = QString::fromUtf8(row.cells[c].toUtf8());
      if (c + 1 == table.columnCount()) {
        while (cell.endsWith(u' ')) cell.chop(1);
      }
      cell.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
      for (QChar& ch : cell) {
        const char16_t u = ch.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0x7F) ch = QChar(u == 0x7F ? 0x2421 : 0x2400 + u);
      }
      cells.push_back(cell);
    }
  }
  return cells;
}

bool IsBlank(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n';
}

// One cell's markup back to text. Only the references and the line break the writer uses may appear; a
// raw space may stand only between two characters that are not blanks, or as the one blank HTML ignores
// at a line's start before a space given as a reference.
QString Unescape(const QString& markup) {
  static const std::pair<QStringView, QChar> Entities[] = {
      {u"&lt;", u'<'},  {u"&gt;", u'>'},  {u"&amp;", u'&'}, {u"&quot;", u'"'},
      {u"&#32;", u' '}, {u"&#9;", u'\t'}, {u"<br>", u'\n'}};
  QString text;
  bool lineStart = true;
  for (qsizetype i = 0; i < markup.size();) {
    const QChar c = markup[i];
    if (c == u'&' || c == u'<') {
      bool known = false;
      for (const auto& [entity, character] : Entities) {
        if (QStringView(markup).mid(i).startsWith(entity)) {
          text += character;
          i += entity.size();
          lineStart = character == u'\n';
          known = true;
          break;
        }
      }
      FUZZ_CHECK(known);
      continue;
    }
    FUZZ_CHECK(c != u'>' && c != u'"' && c != u'\t' && c != u'\r' && c != u'\n');
    FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7F);
    if (c == u' ') {
      if (lineStart) {
        FUZZ_CHECK(QStringView(markup).mid(i + 1).startsWith(u"&#32;"));
        ++i;
        lineStart = false;
        continue;
      }
      FUZZ_CHECK(!text.isEmpty() && !IsBlank(text.back()));
      FUZZ_CHECK(i + 1 < markup.size() && markup[i + 1] != u' ' && markup[i + 1] != u'<' &&
                 !QStringView(markup).mid(i + 1).startsWith(u"&#9;") &&
                 !QStringView(markup).mid(i + 1).startsWith(u"&#32;"));
    }
    text += c;
    lineStart = false;
    ++i;
  }
  return text;
}

void CheckHtml(const QByteArray& html, const FakeTable& table) {
  FUZZ_CHECK(QByteArrayView(html).isValidUtf8());
  const QString page = QString::fromUtf8(html);
  const QString head = QStringLiteral("<table>\n");
  const QString tail = QStringLiteral("</table></body></html>\n");
  const qsizetype body = page.indexOf(head);
  FUZZ_CHECK(body > 0 && page.endsWith(tail));
  FUZZ_CHECK(page.first(body).contains(QStringLiteral("<style>td{mso-number-format:\"\\@\"}</style>")));
  QStringView rows = QStringView(page).sliced(body + head.size());
  rows.chop(tail.size());
  const QString cellStart = QStringLiteral("<td sdnum=\"1033;1033;@\">");
  const std::vector<QString> expected = ExpectedCells(table);
  std::size_t next = 0;
  while (!rows.isEmpty()) {
    FUZZ_CHECK(rows.startsWith(u"<tr>"));
    rows = rows.sliced(4);
    for (int c = 0; c < table.columnCount(); ++c) {
      FUZZ_CHECK(rows.startsWith(cellStart));
      rows = rows.sliced(cellStart.size());
      const qsizetype end = rows.indexOf(u"</td>");
      FUZZ_CHECK(end >= 0 && next < expected.size());
      FUZZ_CHECK(Unescape(rows.first(end).toString()) == expected[next++]);
      rows = rows.sliced(end + 5);
    }
    FUZZ_CHECK(rows.startsWith(u"</tr>\n"));
    rows = rows.sliced(6);
  }
  FUZZ_CHECK(next == expected.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 400) return 0;
  const FakeTable table = TableOf(data, size);
  FakeClipboard clipboard;
  CopyListViewToClipboard(table, clipboard, [] {});
  const QString designed = DesignedText(table);
  FUZZ_CHECK(clipboard.text && *clipboard.text == designed.toUtf8());
  // Without line breaks or TABs of the cells' own: one line per ticked row, one TAB fewer than cells.
  const auto own = [](const QString& cell) {
    return cell.contains(u'\r') || cell.contains(u'\n') || cell.contains(u'\t');
  };
  if (std::none_of(table.rows.begin(), table.rows.end(),
                   [&](const auto& row) { return std::any_of(row.cells.begin(), row.cells.end(), own); })) {
    const auto ticked =
        std::count_if(table.rows.begin(), table.rows.end(), [](const auto& row) { return row.ticked; });
    FUZZ_CHECK(designed.count(QStringLiteral("\r\n")) == ticked);
    FUZZ_CHECK(designed.count(u'\t') == ticked * (table.columnCount() - 1));
  }
  if (clipboard.html)
    CheckHtml(clipboard.html(), table);
  else
    FUZZ_CHECK(designed.isEmpty());
  return 0;
}
