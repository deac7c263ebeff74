#include "output/ClipboardText.h"

#include <cstring>

namespace ferrowend {
namespace {

// Every cell is marked as text for the spreadsheets that read the table: Excel by the style, LibreOffice
// by the cell's number format "@". Unmarked, they take "=1+1" for a formula and "0012" for a number.
constexpr char Head[] =
    "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">"
    "<style>td{mso-number-format:\"\\@\"}</style></head><body><table>\n";
constexpr char CellStart[] = "<td sdnum=\"1033;1033;@\">";
constexpr char CellEnd[] = "</td>";

bool IsHtmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsPlain(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x20 && u != 0x7F && c != '<' && c != '>' && c != '&' && c != '"' && c != ' ';
}

// A cell's UTF-8 text as HTML that reads back as the same characters. A line break (CR LF, CR or LF)
// becomes <br>; a TAB, and a space that HTML would merge with a neighbour or drop at an edge, become
// character references; other control characters, which HTML cannot hold, become the control pictures
// the results list shows for them. A line that starts with a space gets one blank more before it, which
// HTML ignores there and LibreOffice drops in place of the first space.
void AppendCell(QByteArray& html, const char* begin, const char* end) {
  const char* at = begin;
  while (at != end) {
    const char* run = at;
    while (at != end && IsPlain(*at)) ++at;
    html.append(run, at - run);
    if (at == end) break;
    const char c = *at;
    if (c == '<') {
      html.append("&lt;");
    } else if (c == '>') {
      html.append("&gt;");
    } else if (c == '&') {
      html.append("&amp;");
    } else if (c == '"') {
      html.append("&quot;");
    } else if (c == '\t') {
      html.append("&#9;");
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && at + 1 != end && at[1] == '\n') ++at;
      html.append("<br>");
    } else if (c == ' ') {
      const bool lineStart = at == begin || at[-1] == '\r' || at[-1] == '\n';
      if (lineStart) html.append(' ');
      const bool merged = lineStart || at + 1 == end || IsHtmlSpace(at[-1]) || IsHtmlSpace(at[1]);
      html.append(merged ? "&#32;" : " ");
    } else {
      // U+2400 + the control character, or U+2421 for DEL.
      const char picture[] = {'\xE2', '\x90', static_cast<char>(c == 0x7F ? 0xA1 : 0x80 + c)};
      html.append(picture, 3);
    }
    ++at;
  }
}

}  // namespace

QByteArray ClipboardHtml(const ClipboardText& text) {
  const auto columns = static_cast<std::size_t>(text.columns);
  const std::size_t cells = text.cellEnds.size();
  QByteArray html;
  html.reserve(text.utf8.size() + qsizetype(cells * (sizeof CellStart + sizeof CellEnd + 2)) + 256);
  html.append(Head);
  const char* utf8 = text.utf8.constData();
  for (std::size_t i = 0; i < cells; ++i) {
    const bool rowStart = i % columns == 0;
    // A row starts after the CR LF of the one before; a cell after the first TAB past the one before it,
    // as only spaces pad a cell.
    qsizetype start = 0;
    if (i > 0 && rowStart) start = text.cellEnds[i - 1] + 2;
    if (!rowStart) {
      const qsizetype previous = text.cellEnds[i - 1];
      start = static_cast<const char*>(
                  std::memchr(utf8 + previous, '\t', std::size_t(text.utf8.size() - previous))) -
              utf8 + 1;
    }
    if (rowStart) html.append("<tr>");
    html.append(CellStart);
    AppendCell(html, utf8 + start, utf8 + text.cellEnds[i]);
    html.append(CellEnd);
    if ((i + 1) % columns == 0) html.append("</tr>\n");
  }
  html.append("</table></body></html>\n");
  return html;
}

}  // namespace ferrowend
