#include "output/ClipboardText.h"

#include "platform/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ferrowend {
namespace {

// Never less than the UTF-8 size: a surrogate counts 3 bytes, its pair or the '?' of a lone one fewer.
qsizetype Utf8Bound(QStringView text) {
  qsizetype bytes = text.size();
  const char16_t* units = text.utf16();
  for (qsizetype i = 0; i < text.size(); ++i) bytes += (units[i] >= 0x80) + (units[i] >= 0x800);
  return bytes;
}

// Grows the buffer only when a cell is longer than measured (the table changed while being served).
char* Room(QByteArray& buffer, qsizetype used, qsizetype needed) {
  if (buffer.size() - used < needed) buffer.resize(std::max(2 * buffer.size(), used + needed));
  return buffer.data() + used;
}

}  // namespace

ClipboardLayout MeasureClipboardText(const ResultsTable& table, const Serve& serve) {
  const int columns = table.columnCount();
  const qsizetype rows = table.rowCount();
  ClipboardLayout layout;
  layout.widths.assign(static_cast<std::size_t>(columns), 0);
  std::vector<qsizetype> tickedUnits(static_cast<std::size_t>(columns), 0);
  qsizetype tickedBytes = 0;
  for (qsizetype r = 0; r < rows; ++r) {
    const bool ticked = table.ticked(r);
    layout.tickedRows += ticked;
    for (int c = 0; c < columns; ++c) {
      serve();
      const QString cell = table.cell(r, c);
      qsizetype& width = layout.widths[static_cast<std::size_t>(c)];
      width = std::max(width, cell.size());
      if (!ticked) continue;
      tickedUnits[static_cast<std::size_t>(c)] += cell.size();
      tickedBytes += Utf8Bound(cell);
    }
  }
  // Padding of every cell but the last, a TAB after it, CR LF per row.
  qsizetype bound = tickedBytes + layout.tickedRows * 2;
  for (int c = 0; c + 1 < columns; ++c) {
    const auto at = static_cast<std::size_t>(c);
    bound += layout.tickedRows * (layout.widths[at] + 1) - tickedUnits[at];
  }
  const qsizetype longest = columns > 0 ? *std::max_element(layout.widths.begin(), layout.widths.end()) : 0;
  // Lets the encoder be handed room for its worst case (3 bytes a unit) even at the last cell.
  layout.sizeBound = bound + 3 * longest + 16;
  return layout;
}

ClipboardText RenderTickedRows(const ResultsTable& table, const ClipboardLayout& layout, const Serve& serve) {
  ClipboardText out;
  out.columns = table.columnCount();
  const qsizetype rows = table.rowCount();
  out.utf8 = QByteArray(layout.sizeBound, Qt::Uninitialized);
  out.cellEnds.reserve(static_cast<std::size_t>(layout.tickedRows * out.columns));
  qsizetype used = 0;
  for (qsizetype r = 0; r < rows; ++r) {
    serve();
    if (!table.ticked(r)) continue;
    const std::size_t firstCell = out.cellEnds.size();
    for (int c = 0; c < out.columns; ++c) {
      serve();
      const QString cell = table.cell(r, c);
      const bool last = c + 1 == out.columns;
      // A cell that grew while the window was served is written whole, unpadded.
      const qsizetype padding =
          last ? 0 : std::max<qsizetype>(0, layout.widths.at(std::size_t(c)) - cell.size());
      char* at = Room(out.utf8, used, 3 * cell.size() + padding + 1);
      char* end = AppendUtf8(at, cell);
      used += end - at;
      out.cellEnds.push_back(static_cast<quint32>(used));
      if (last) break;
      std::memset(end, ' ', static_cast<std::size_t>(padding));
      end[padding] = '\t';
      used += padding + 1;
    }
    // Only the last cell can lose its trailing spaces: a TAB stops the trimming before it.
    const char* text = out.utf8.constData();
    while (used > 0 && text[used - 1] == ' ') --used;
    for (std::size_t i = firstCell; i < out.cellEnds.size(); ++i)
      out.cellEnds[i] = static_cast<quint32>(std::min<qsizetype>(out.cellEnds[i], used));
    std::memcpy(Room(out.utf8, used, 2), "\r\n", 2);
    used += 2;
  }
  out.utf8.truncate(used);
  // Ends count in 32 bits; a text past that has no HTML form.
  if (used > std::numeric_limits<quint32>::max()) std::vector<quint32>().swap(out.cellEnds);
  return out;
}

void CopyListViewToClipboard(const ResultsTable& table, Clipboard& clipboard, const Serve& serve) {
  if (table.rowCount() == 0) return;
  const ClipboardLayout layout = MeasureClipboardText(table, serve);
  auto text = std::make_shared<const ClipboardText>(RenderTickedRows(table, layout, serve));
  ClipboardClear(clipboard);
  std::function<QByteArray()> html;
  if (!text->cellEnds.empty()) html = [text] { return ClipboardHtml(*text); };
  // The clipboard shares the text's one buffer with the HTML form; nothing is copied.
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
