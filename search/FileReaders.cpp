/*
 * One reader collects the chunks the file text serves; the other decodes the whole file and splits
 * it at line endings.
 */
#include "search/FileReaders.h"

#include "platform/FileReader.h"
#include "platform/TextDecoding.h"
#include "search/FileText.h"

namespace ferrowend {

QStringList ReadFileChunks(const QString& path) {
  QStringList chunks;
  FileText(path).forEachChunk([&](const ChunkView& chunk) { chunks.append(chunk.mid(0, chunk.size())); });
  return chunks;
}

QStringList ReadFileLines(const QString& path) {
  const QString text = DecodeFileText(FileReader(path).readAll());
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (ch != u'\n' && ch != u'\r') continue;
    lines.append(text.mid(start, i - start));
    // CR LF is one ending: skipping the LF keeps it from closing an empty line.
    if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  // A final ending leaves start at the size and adds nothing; an empty text still gives one empty
  // line.
  if (start < text.size() || lines.isEmpty()) lines.append(text.mid(start));
  return lines;
}

}  // namespace ferrowend
