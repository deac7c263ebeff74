/*
 * Converts between the set list and its stored text joined by "::".
 */
#include "termsets/TermSets.h"

namespace ferrowend {

QString FormatFindSets(const QStringList& entries) {
  QString stored;
  // {"a", "b"} is stored as "::a::b", and an empty list as empty text.
  for (const QString& entry : entries) stored += QStringView(TermSetSeparator) + entry;
  return stored;
}

QStringList ParseFindSets(const QString& stored) {
  return stored.split(QString::fromUtf16(TermSetSeparator), Qt::SkipEmptyParts);
}

}  // namespace ferrowend
