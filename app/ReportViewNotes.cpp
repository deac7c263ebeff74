/*
 * Builds the header count notes. CountOf fixes US English so digits always group with commas,
 * whatever the system locale. ResultsNote lists the rows-in-files form first, then rows alone for
 * narrow headers.
 */
#include "app/ReportViewNotes.h"

#include <QLocale>

namespace ferrowend {

QString CountOf(qint64 count, QStringView one, QStringView many) {
  const QLocale grouping(QLocale::English, QLocale::UnitedStates);
  return grouping.toString(count) + u' ' + (count == 1 ? one : many).toString();
}

QStringList FileListNote(qint64 files) {
  if (files <= 0) return {};
  return {CountOf(files, u"file", u"files")};
}

QStringList ResultsNote(qint64 rows, qint64 files) {
  if (rows <= 0) return {};
  const QString rowCount = CountOf(rows, u"row", u"rows");
  return {rowCount + u" in " + CountOf(files, u"file", u"files"), rowCount};
}

}  // namespace ferrowend
