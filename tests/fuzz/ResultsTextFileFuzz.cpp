// The results text file written from fuzzed rows, decoded back, against the rows laid out by hand: the
// same text, in Windows-1252 when every character has a code there, else in UTF-8 after a byte-order mark.
#include "FuzzCheck.h"
#include "fakes/FakeOutputs.h"
#include "output/ResultsTextFile.h"
#include "platform/CodePage1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

using namespace ferrowend;
using testing::FakeTable;

// Cells from the bytes: 0xFF ends a cell; a byte below 0x80 is that character; 0xFE and the next byte give
// a character beyond the first plane (a surrogate pair); any other byte and the next give a character
// from U+0000 to U+7DFF.
FakeTable tableOf(const std::uint8_t* data, std::size_t size) {
  FakeTable table;
  if (size == 0) return table;
  const int columns = 1 + data[0] % 3;
  table.captions =
      QStringList{QStringLiteral("File"), QStringLiteral("Value"), QStringLiteral("Extra")}.mid(0, columns);
  QStringList cells{QString()};
  for (std::size_t i = 1; i < size; ++i) {
    const std::uint8_t byte = data[i];
    if (byte == 0xFF) {
      cells.append(QString());
    } else if (byte < 0x80) {
      cells.back() += QChar(char16_t(byte));
    } else {
      const unsigned next = i + 1 < size ? data[++i] : 0;
      if (byte == 0xFE) {
        const char32_t beyond = 0x1F600 + next;
        cells.back() += QString::fromUcs4(&beyond, 1);
      } else {
        cells.back() += QChar(static_cast<char16_t>(((byte & 0x7F) << 8) | next));
      }
    }
  }
  for (qsizetype at = 0; at + columns <= cells.size(); at += columns)
    table.rows.push_back({cells.mid(at, columns)});
  return table;
}

// The layout as the design states it, written out independently of the writer's templates.
QString laidOut(const FakeTable& table) {
  QString text;
  for (int c = 0; c < table.columnCount(); ++c)
    if (!table.rows[0].cells[c].isEmpty()) text += table.captions[c] + u'\t';
  text += u"\r\n";
  for (const FakeTable::Row& row : table.rows) {
    for (const QString& cell : row.cells)
      if (!cell.isEmpty()) text += cell + u'\t';
    text += u"\r\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("results.txt"));
  QFile::remove(path);
  const FakeTable table = tableOf(data, size);
  SaveListViewAsText(table, path, [] {});
  QFile file(path);
  if (table.rows.empty()) {
    FUZZ_CHECK(!file.exists());
    return 0;
  }
  FUZZ_CHECK(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const QString expected = laidOut(table);
  // Every character has a code exactly when the text survives a trip through the code page.
  const bool fits = cp1252::decode(cp1252::encode(expected).toStdString()) == expected;
  const QByteArray mark = "\xEF\xBB\xBF";
  if (fits) {
    FUZZ_CHECK(!bytes.startsWith(mark));
    FUZZ_CHECK(cp1252::decode(std::string_view(bytes.constData(), std::size_t(bytes.size()))) == expected);
  } else {
    FUZZ_CHECK(bytes.startsWith(mark));
    FUZZ_CHECK(QString::fromUtf8(bytes.mid(mark.size())) == expected);
  }
  return 0;
}
