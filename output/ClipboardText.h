#pragma once

#include "output/ResultsTable.h"
#include "platform/Clipboard.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace ferrowend {

// The clipboard text of the ticked rows: cells padded with spaces to their column's widest cell over all
// rows, one TAB between cells, the last cell unpadded and without trailing spaces, CR LF after each line.
// Built as UTF-8; where each cell ends is kept so that the same rows can be given as an HTML table.
struct ClipboardText {
  QByteArray utf8;
  int columns = 0;
  std::vector<quint32> cellEnds;  // ticked rows only, `columns` per row; none past 4 GiB of text
};

// What the rendering needs from a first pass over every row: each column's width in UTF-16 code units,
// column 0 first, and a size the text cannot exceed, so it is built in one buffer without growing.
struct ClipboardLayout {
  std::vector<qsizetype> widths;
  qsizetype tickedRows = 0;
  qsizetype sizeBound = 0;
};

// Serves the window once per cell.
ClipboardLayout MeasureClipboardText(const ResultsTable& table, const Serve& serve);
// Serves the window once per row and once per ticked cell.
ClipboardText RenderTickedRows(const ResultsTable& table, const ClipboardLayout& layout, const Serve& serve);
// One <tr> per ticked row, one <td> per column: each cell marked as text, so that a spreadsheet takes
// it as it reads (never as a formula, a number or a date), its spaces and line breaks kept.
QByteArray ClipboardHtml(const ClipboardText& text);

// Puts the ticked rows on the clipboard; does nothing when the table has no rows.
void CopyListViewToClipboard(const ResultsTable& table, Clipboard& clipboard, const Serve& serve);

// Each tries up to 1000 times; a clipboard that stays busy is given up silently.
void ClipboardClear(Clipboard& clipboard);
bool ClipboardSetText(Clipboard& clipboard, const QByteArray& utf8Text, std::function<QByteArray()> html);

inline constexpr int ClipboardAttempts = 1000;

}  // namespace ferrowend
