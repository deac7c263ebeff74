/*
 * Loads a term list from a file, one term for each line that is not blank, and trims spaces to
 * test for blank lines.
 */
#include "search/TermListFile.h"

#include "platform/FileChecks.h"
#include "search/FileReaders.h"

namespace ferrowend {

QStringView TrimSpaces(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin] == u' ') ++begin;
  while (end > begin && text[end - 1] == u' ') --end;
  return text.sliced(begin, end - begin);
}

void LoadListFile(QStringList& list, const QString& path, MessageBoxes& messages) {
  if (!FileHasDate(path)) {
    messages.showMessage(QString::fromUtf16(FileNotFoundMessage));
    return;
  }
  const QStringList lines = ReadFileLines(path);
  for (const QString& line : lines) {
    // Only spaces are trimmed for this test, so a line holding only tabs counts as a term.
    if (!TrimSpaces(line).isEmpty()) list.append(line);
  }
}

}  // namespace ferrowend
