/*
 * Builds the two row formats behind RowLayout. TextLayout writes through ResultsTextLines with
 * Utf8Line as its sink. JsonLinesLayout copies a prebuilt file cell, then the escaped snippet,
 * then a closing. Every render and caption writes into a buffer the caller sized from rowCapacity
 * or captionCapacity, and returns the new end. fileCell is made once per file and passed to each
 * of that file's rows.
 */
#include "cli/RowLayout.h"

#include "output/ResultsTextLayout.h"
#include "platform/Utf8Text.h"
#include "search/ResultRow.h"

#include <QByteArrayView>

#include <array>
#include <cstring>
#include <string>

namespace ferrowend::cli {
namespace {

// Holds references, so it lives only within the render call that built it.
struct SnippetCell {
  const ChunkView& chunk;
  const SnippetRef& snippet;
};

// Only whether the first row's value cell is empty, which is all its caption line asks of it.
struct FirstRowValue {
  bool empty;
};

// UTF-8 into a buffer that the caller has made large enough for the line.
struct Utf8Line {
  // The write position: each call advances it, and render and caption return it as the line's end.
  char* out;

  // There is one overload per kind of cell that TextLayout hands to the lines.
  static bool isEmpty(QStringView text) { return text.isEmpty(); }
  static bool isEmpty(std::string_view bytes) { return bytes.empty(); }
  static bool isEmpty(const SnippetCell& cell) { return SnippetValueSize(cell.snippet) == 0; }
  static bool isEmpty(const FirstRowValue& value) { return value.empty; }
  void text(QStringView text) { out = AppendUtf8(out, text); }
  void text(std::string_view utf8) { out = std::copy(utf8.begin(), utf8.end(), out); }
  void text(const SnippetCell& cell) { out = RenderSnippetUtf8(out, cell.chunk, cell.snippet); }
  void ascii(std::string_view bytes) { out = std::copy(bytes.begin(), bytes.end(), out); }
};

using Lines = ResultsTextLines<Utf8Line>;

class TextLayout : public RowLayout {
 public:
  std::string fileCell(int, const QString& path) const override { return path.toUtf8().toStdString(); }
  std::size_t rowCapacity(std::string_view fileCell, const SnippetRef& snippet) const override {
    // The bound is the path bytes, plus the snippet's UTF-8 bound, plus Lines::LayoutBytes(2) for
    // a line of two cells.
    return fileCell.size() + static_cast<std::size_t>(SnippetUtf8Capacity(snippet)) + Lines::LayoutBytes(2);
  }
  char* render(char* out, std::string_view fileCell, const ChunkView& chunk,
               const SnippetRef& snippet) const override {
    Utf8Line line{out};
    Lines lines(line);
    lines.cell(fileCell);
    lines.cell(SnippetCell{chunk, snippet});
    lines.endLine();
    return line.out;
  }
  std::size_t captionCapacity(std::string_view fileCell) const override {
    // Three bytes per UTF-16 unit bounds any UTF-8 encoding of the captions, because a surrogate
    // pair takes four bytes for its two units.
    return 3 * (std::size(FileCaption) + std::size(ValueCaption)) + Lines::LayoutBytes(2) + fileCell.size();
  }
  char* caption(char* out, std::string_view fileCell, bool valueEmpty) const override {
    Utf8Line line{out};
    Lines lines(line);
    lines.caption(QStringView(FileCaption), fileCell);
    lines.caption(QStringView(ValueCaption), FirstRowValue{valueEmpty});
    lines.endLine();
    return line.out;
  }
};

// The most bytes JsonEscaped writes for one byte: a control character as \u00XX.
constexpr std::size_t EscapedBytes = 6;

// UTF-8 as the inside of a JSON string: quotation mark, backslash and the control characters U+0000 to
// U+001F escaped, every other byte as it is.
char* JsonEscaped(char* out, std::string_view utf8) {
  static constexpr char Hex[] = "0123456789abcdef";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // Every byte from 0x80 up passes unchanged, so multibyte UTF-8 sequences stay whole.
    if (byte >= 0x20 && c != '"' && c != '\\') {
      *out++ = c;
      continue;
    }
    *out++ = '\\';
    switch (c) {
      case '"':
      case '\\':
        *out++ = c;
        break;
      case '\b':
        *out++ = 'b';
        break;
      case '\f':
        *out++ = 'f';
        break;
      case '\n':
        *out++ = 'n';
        break;
      case '\r':
        *out++ = 'r';
        break;
      case '\t':
        *out++ = 't';
        break;
      default:
        out = std::copy_n("u00", 3, out);
        *out++ = Hex[byte >> 4];
        *out++ = Hex[byte & 0xF];
    }
  }
  return out;
}

// The file cell is the row's beginning up to its value: {"file_number":N,"path":"…","value":"
class JsonLinesLayout : public RowLayout {
 public:
  std::string fileCell(int position, const QString& path) const override {
    const QByteArray utf8 = path.toUtf8();
    // file_number is the position passed to beginFile.
    std::string cell = "{\"file_number\":" + std::to_string(position) + ",\"path\":\"";
    const std::size_t start = cell.size();
    // Room is made for the worst case of six bytes per path byte, then trimmed to what was
    // written; the 3-byte path a<TAB>b reserves 18 bytes and keeps 4.
    cell.resize(start + EscapedBytes * static_cast<std::size_t>(utf8.size()));
    char* end = JsonEscaped(cell.data() + start, std::string_view(utf8.constData(), utf8.size()));
    cell.resize(static_cast<std::size_t>(end - cell.data()));
    // The cell ends at the value's opening quote, so render adds only the escaped snippet and
    // RowEnd.
    return cell + "\",\"value\":\"";
  }
  std::size_t rowCapacity(std::string_view fileCell, const SnippetRef& snippet) const override {
    // Each snippet byte can become six when escaped.
    return fileCell.size() + EscapedBytes * static_cast<std::size_t>(SnippetUtf8Capacity(snippet)) +
           RowEnd.size();
  }
  char* render(char* out, std::string_view fileCell, const ChunkView& chunk,
               const SnippetRef& snippet) const override {
    out = std::copy(fileCell.begin(), fileCell.end(), out);
    // A snippet is 30 characters at most; a longer one is made on the heap.
    std::array<char, 3 * SnippetWidth + 2 * SnippetDotsSize> small;
    std::string large;
    char* value = small.data();
    // The snippet is first rendered as plain UTF-8, because JsonEscaped works on finished bytes.
    // The heap is used only when the capacity exceeds the stack array.
    if (static_cast<std::size_t>(SnippetUtf8Capacity(snippet)) > small.size()) {
      large.resize(static_cast<std::size_t>(SnippetUtf8Capacity(snippet)));
      value = large.data();
    }
    const char* valueEnd = RenderSnippetUtf8(value, chunk, snippet);
    out = JsonEscaped(out, std::string_view(value, static_cast<std::size_t>(valueEnd - value)));
    return std::copy(RowEnd.begin(), RowEnd.end(), out);
  }
  // JSON Lines has no caption, so the first line is the first row.
  std::size_t captionCapacity(std::string_view) const override { return 0; }
  char* caption(char* out, std::string_view, bool) const override { return out; }

 private:
  // Closes the value string and the object; the line feed then ends the row.
  static constexpr std::string_view RowEnd = "\"}\n";
};

}  // namespace

std::shared_ptr<const RowLayout> MakeRowLayout(RowFormat format) {
  // Any format other than JsonLines gets the text layout.
  if (format == RowFormat::JsonLines) return std::make_shared<const JsonLinesLayout>();
  return std::make_shared<const TextLayout>();
}

}  // namespace ferrowend::cli
