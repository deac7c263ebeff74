#include "output/ResultsTextFile.h"

#include "output/ResultsTextLayout.h"
#include "platform/CodePage1252.h"
#include "platform/Failure.h"
#include "platform/OutputFile.h"
#include "platform/Utf8Text.h"
#include "platform/WaitServing.h"

#include <algorithm>
#include <chrono>
#include <future>

namespace ferrowend {
namespace {

constexpr qsizetype FlushAt = qsizetype(1) << 20;
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

struct NotInCodePage {};

// Streams bytes into a file that replaces the target only when all of it is written. The bytes are put
// straight into the buffer: room(n) gives space for n, advance() takes what was put there.
class ReplacingFile {
 public:
  explicit ReplacingFile(const QString& path) : file_(path), buffer_(FlushAt, Qt::Uninitialized) {
    if (!file_.open()) throw file_.failure();
  }
  bool writesInPlace() const { return file_.writesInPlace(); }

  char* room(qsizetype size) {
    if (used_ + size > buffer_.size()) {
      flush();
      if (size > buffer_.size()) buffer_.resize(size);
    }
    return buffer_.data() + used_;
  }
  void advance(const char* end) { used_ = end - buffer_.constData(); }
  void append(std::string_view bytes) {
    if (static_cast<qsizetype>(bytes.size()) > buffer_.size()) {
      // Large texts go straight to the file rather than through a copy.
      flush();
      write(bytes);
      return;
    }
    char* out = room(static_cast<qsizetype>(bytes.size()));
    advance(std::copy(bytes.begin(), bytes.end(), out));
  }

  // The commit syncs the whole file to disk before the rename, which takes long for a large file: it runs
  // beside the window thread, which is served meanwhile.
  void commit(const Serve& serve) {
    flush();
    std::future<bool> committed = std::async(std::launch::async, [this] { return file_.commit(); });
    WaitServing(
        [&](std::chrono::milliseconds slice) {
          return committed.wait_for(slice) == std::future_status::ready;
        },
        serve);
    if (!committed.get()) throw file_.failure();
  }

 private:
  void flush() {
    if (used_ > 0) write(std::string_view(buffer_.constData(), static_cast<std::size_t>(used_)));
    used_ = 0;
  }
  void write(std::string_view bytes) {
    if (!file_.write(bytes)) throw file_.failure();
  }

  OutputFile file_;
  QByteArray buffer_;
  qsizetype used_ = 0;
};

// Windows-1252, one byte per character; throws NotInCodePage at the first character the page lacks.
struct SingleByteText {
  ReplacingFile& file;

  static bool isEmpty(QStringView text) { return text.isEmpty(); }
  void text(QStringView text) {
    char* end = cp1252::encodeInto(file.room(text.size()), text);
    if (!end) throw NotInCodePage{};
    file.advance(end);
  }
  void ascii(std::string_view bytes) { file.append(bytes); }
};

// Every cell stands alone: a pair split across two cells is two lone halves, as toUtf8 per cell gave.
struct Utf8Text {
  ReplacingFile& file;

  static bool isEmpty(QStringView text) { return text.isEmpty(); }
  void text(QStringView text) { file.advance(AppendUtf8(file.room(3 * text.size()), text)); }
  void ascii(std::string_view bytes) { file.append(bytes); }
};

// Hands every piece of the text to a callback, in UTF-16.
struct Pieces {
  const std::function<void(QStringView)>& write;

  static bool isEmpty(QStringView text) { return text.isEmpty(); }
  void text(QStringView text) { write(text); }
  void ascii(std::string_view bytes) {
    char16_t units[4];
    Q_ASSERT(bytes.size() <= std::size(units));
    write(QStringView(units, std::copy(bytes.begin(), bytes.end(), units)));
  }
};

// The table through the layout, serving the window once per caption cell, once per row and once per cell.
template <class Encoder>
void WriteTable(const ResultsTable& table, const Serve& serve, Encoder& encoder) {
  const qsizetype rows = table.rowCount();
  if (rows == 0) return;
  const int columns = table.columnCount();
  ResultsTextLines<Encoder> lines(encoder);
  for (int c = 0; c < columns; ++c) {
    serve();
    lines.caption(table.caption(c), table.cell(0, c));
  }
  lines.endLine();
  for (qsizetype r = 0; r < rows; ++r) {
    serve();
    for (int c = 0; c < columns; ++c) {
      serve();
      lines.cell(table.cell(r, c));
    }
    lines.endLine();
  }
}

// False, with nothing committed, at the first character the code page lacks.
bool WriteSingleByte(ReplacingFile& file, const ResultsTable& table, const Serve& serve) {
  SingleByteText text{file};
  try {
    WriteTable(table, serve, text);
  } catch (const NotInCodePage&) {
    return false;
  }
  file.commit(serve);
  return true;
}

void WriteUtf8WithMark(ReplacingFile& file, const ResultsTable& table, const Serve& serve) {
  file.append(Utf8Mark);
  Utf8Text text{file};
  WriteTable(table, serve, text);
  file.commit(serve);
}

}  // namespace

void ForEachResultsTextPiece(const ResultsTable& table, const Serve& serve,
                             const std::function<void(QStringView)>& write) {
  Pieces pieces{write};
  WriteTable(table, serve, pieces);
}

void SaveListViewAsText(const ResultsTable& table, const QString& path, const Serve& serve) {
  if (table.rowCount() == 0) return;
  {
    ReplacingFile file(path);
    if (file.writesInPlace()) {
      // Bytes gone into a FIFO or device cannot be taken back, so the encoding is settled before any.
      bool fits = true;
      ForEachResultsTextPiece(table, serve,
                              [&](QStringView text) { fits = fits && cp1252::canEncode(text); });
      if (!fits || !WriteSingleByte(file, table, serve)) WriteUtf8WithMark(file, table, serve);
      return;
    }
    if (WriteSingleByte(file, table, serve)) return;
  }
  ReplacingFile file(path);
  WriteUtf8WithMark(file, table, serve);
}

}  // namespace ferrowend
