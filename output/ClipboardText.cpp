#include "output/ClipboardText.h"

#include <algorithm>
#include <limits>

namespace ferrowend {

std::vector<qsizetype> MeasureColumnWidths(const ResultsTable& table, const Serve& serve) {
  const int columns = table.columnCount();
  const qsizetype rows = table.rowCount();
  std::vector<qsizetype> widths;
  widths.reserve(static_cast<std::size_t>(columns));
  for (int c = 0; c < columns; ++c) {
    qsizetype widest = 0;
    for (qsizetype r = 0; r < rows; ++r) {
      serve();
      widest = std::max(widest, table.cell(r, c).size());
    }
    widths.push_back(widest);
  }
  return widths;
}

ClipboardText RenderTickedRows(const ResultsTable& table, const std::vector<qsizetype>& widths,
                               const Serve& serve) {
  ClipboardText out;
  out.columns = table.columnCount();
  const qsizetype rows = table.rowCount();
  for (qsizetype r = 0; r < rows; ++r) {
    serve();
    if (!table.ticked(r)) continue;
    const std::size_t firstCell = out.cells.size();
    for (int c = 0; c < out.columns; ++c) {
      serve();
      const QString cell = table.cell(r, c);
      const qsizetype width = widths.at(static_cast<std::size_t>(c));
      const qsizetype start = out.utf8.size();
      out.utf8.append(cell.toUtf8());
      out.cells.push_back({static_cast<quint32>(start), static_cast<quint32>(out.utf8.size() - start)});
      // A cell that grew while the window was served is written whole, unpadded.
      if (width > cell.size()) out.utf8.append(width - cell.size(), ' ');
      out.utf8.append('\t');
    }
    if (out.columns > 0) out.utf8.chop(1);
    qsizetype end = out.utf8.size();
    while (end > 0 && out.utf8.at(end - 1) == ' ') --end;
    out.utf8.truncate(end);
    // Only the last cell can lose its trailing spaces: a TAB stops the trimming before it.
    for (std::size_t i = firstCell; i < out.cells.size(); ++i) {
      ClipboardText::Span& span = out.cells[i];
      span.size = static_cast<quint32>(std::clamp<qsizetype>(end - span.offset, 0, span.size));
    }
    out.utf8.append("\r\n");
  }
  // Spans count in 32 bits; a text past that has no HTML form.
  if (out.utf8.size() > std::numeric_limits<quint32>::max())
    std::vector<ClipboardText::Span>().swap(out.cells);
  return out;
}

QByteArray ClipboardHtml(const ClipboardText& text) {
  QByteArray html =
      "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"></head>"
      "<body><table>\n";
  for (std::size_t i = 0; i < text.cells.size(); ++i) {
    const bool rowStart = text.columns > 0 && i % static_cast<std::size_t>(text.columns) == 0;
    if (rowStart) html.append("<tr>");
    const ClipboardText::Span& span = text.cells[i];
    QString cell = QString::fromUtf8(text.utf8.constData() + span.offset, span.size).toHtmlEscaped();
    cell.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    cell.replace(u'\r', QStringLiteral("<br>")).replace(u'\n', QStringLiteral("<br>"));
    html.append("<td>").append(cell.toUtf8()).append("</td>");
    if ((i + 1) % static_cast<std::size_t>(text.columns) == 0) html.append("</tr>\n");
  }
  html.append("</table></body></html>\n");
  return html;
}

void CopyListViewToClipboard(const ResultsTable& table, Clipboard& clipboard, const Serve& serve) {
  if (table.rowCount() == 0) return;
  const std::vector<qsizetype> widths = MeasureColumnWidths(table, serve);
  auto text = std::make_shared<ClipboardText>(RenderTickedRows(table, widths, serve));
  ClipboardClear(clipboard);
  std::function<QByteArray()> html;
  if (!text->cells.empty()) html = [text] { return ClipboardHtml(*text); };
  ClipboardSetText(clipboard, text->utf8, std::move(html));
}

void ClipboardClear(Clipboard& clipboard) {
  for (int attempt = 1; attempt <= ClipboardAttempts; ++attempt) {
    if (clipboard.clear()) return;
  }
}

bool ClipboardSetText(Clipboard& clipboard, const QByteArray& utf8Text, std::function<QByteArray()> html) {
  for (int attempt = 1; attempt <= ClipboardAttempts; ++attempt) {
    if (clipboard.setText(utf8Text, html)) return true;
  }
  return false;
}

}  // namespace ferrowend
