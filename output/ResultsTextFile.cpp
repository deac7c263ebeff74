#include "output/ResultsTextFile.h"

#include "platform/CodePage1252.h"
#include "platform/Failure.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace ferrowend {
namespace {

constexpr qsizetype FlushAt = qsizetype(1) << 20;
constexpr char Utf8Mark[] = "\xEF\xBB\xBF";

struct NotInCodePage {};

// Streams the layout's bytes into a file that replaces the target only when all of it is written.
class ReplacingFile {
 public:
  explicit ReplacingFile(const QString& path) : file_(path) {
    // A read-only file is the user's protection; replacing it by a rename would go round it.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isWritable()) throw Failure::fromErrno(EACCES);
    if (!file_.open(QIODevice::WriteOnly)) throw Failure(file_.errorString());
    buffer_.reserve(FlushAt + 4096);
  }

  void append(const char* bytes, qsizetype size) {
    buffer_.append(bytes, size);
    if (buffer_.size() >= FlushAt) flush();
  }

  void commit() {
    flush();
    if (!file_.commit()) throw Failure(file_.errorString());
  }

 private:
  void flush() {
    if (!buffer_.isEmpty() && file_.write(buffer_) != buffer_.size()) throw Failure(file_.errorString());
    buffer_.clear();
  }

  QSaveFile file_;
  QByteArray buffer_;
};

// Writes the layout in Windows-1252; false, with nothing committed, at the first character it lacks.
bool WriteSingleByte(const ResultsTable& table, const QString& path, const Serve& serve) {
  ReplacingFile file(path);
  QByteArray piece;
  bool fits = true;
  try {
    ForEachResultsTextPiece(table, serve, [&](QStringView text) {
      piece.resize(text.size());
      char* out = piece.data();
      for (QChar ch : text) {
        const auto byte = cp1252::fromUnicode(ch.unicode());
        if (!byte) throw NotInCodePage{};
        *out++ = static_cast<char>(*byte);
      }
      file.append(piece.constData(), piece.size());
    });
  } catch (const NotInCodePage&) {
    fits = false;
  }
  if (fits) file.commit();
  return fits;
}

void WriteUtf8WithMark(const ResultsTable& table, const QString& path, const Serve& serve) {
  ReplacingFile file(path);
  file.append(Utf8Mark, 3);
  ForEachResultsTextPiece(table, serve, [&](QStringView text) {
    const QByteArray bytes = text.toUtf8();
    file.append(bytes.constData(), bytes.size());
  });
  file.commit();
}

}  // namespace

void ForEachResultsTextPiece(const ResultsTable& table, const Serve& serve,
                             const std::function<void(QStringView)>& write) {
  const qsizetype rows = table.rowCount();
  if (rows == 0) return;
  const int columns = table.columnCount();
  const QStringView tab(u"\t");
  const QStringView lineEnd(u"\r\n");
  for (int c = 0; c < columns; ++c) {
    serve();
    if (table.cell(0, c).isEmpty()) continue;
    write(table.caption(c));
    write(tab);
  }
  write(lineEnd);
  for (qsizetype r = 0; r < rows; ++r) {
    serve();
    for (int c = 0; c < columns; ++c) {
      serve();
      const QString cell = table.cell(r, c);
      if (cell.isEmpty()) continue;
      write(cell);
      write(tab);
    }
    write(lineEnd);
  }
}

void SaveListViewAsText(const ResultsTable& table, const QString& path, const Serve& serve) {
  if (table.rowCount() == 0) return;
  if (!WriteSingleByte(table, path, serve)) WriteUtf8WithMark(table, path, serve);
}

void WriteTextFile(const QByteArray& bytes, const QString& path) {
  ReplacingFile file(path);
  file.append(bytes.constData(), bytes.size());
  file.commit();
}

}  // namespace ferrowend
