#include "output/ResultsTextFile.h"

#include "output/ResultsTextLayout.h"
#include "platform/CodePage1252.h"
#include "platform/Failure.h"
#include "platform/Utf8Text.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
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
    // A read-only file is the user's protection; replacing it by a rename would go round it.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isWritable()) throw Failure::fromErrno(EACCES);
    if (!file_.open(QIODevice::WriteOnly)) throw Failure(file_.errorString());
  }

  char* room(qsizetype size) {
    if (used_ + size > buffer_.size()) {
      flush();
      if (size > buffer_.size()) buffer_.resize(size);
    }
    return buffer_.data() + used_;
  }
  void advance(const char* end) { used_ = end - buffer_.constData(); }
  void append(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    if (size > buffer_.size()) {
      // Large texts go straight to the file rather than through a copy.
      flush();
      if (file_.write(bytes.data(), size) != size) throw Failure(file_.errorString());
      return;
    }
    char* out = room(size);
    advance(std::copy(bytes.begin(), bytes.end(), out));
  }

  // The commit syncs the whole file to disk before the rename, which takes long for a large file: it runs
  // beside the window thread, which is served meanwhile.
  void commit(const Serve& serve) {
    flush();
    std::future<bool> committed = std::async(std::launch::async, [this] { return file_.commit(); });
    while (committed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) serve();
    if (!committed.get()) throw Failure(file_.errorString());
  }

 private:
  void flush() {
    if (used_ > 0 && file_.write(buffer_.constData(), used_) != used_) throw Failure(file_.errorString());
    used_ = 0;
  }

  QSaveFile file_;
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
bool WriteSingleByte(const ResultsTable& table, const QString& path, const Serve& serve) {
  ReplacingFile file(path);
  SingleByteText text{file};
  try {
    WriteTable(table, serve, text);
  } catch (const NotInCodePage&) {
    return false;
  }
  file.commit(serve);
  return true;
}

void WriteUtf8WithMark(const ResultsTable& table, const QString& path, const Serve& serve) {
  ReplacingFile file(path);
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
  if (!WriteSingleByte(table, path, serve)) WriteUtf8WithMark(table, path, serve);
}

void WriteTextFile(const QByteArray& bytes, const QString& path) {
  ReplacingFile file(path);
  file.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  file.commit([] {});
}

}  // namespace ferrowend
