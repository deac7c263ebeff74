#pragma once

#include <QString>
#include <QStringList>

namespace ferrowend {

inline constexpr char16_t TermSetSeparator[] = u"::";

// The stored form of the set list: every entry preceded by "::", nothing between; empty for no entry.
QString FormatFindSets(const QStringList& entries);
// Splits at every "::" and keeps the non-empty pieces, so an entry holding "::" comes back as several.
QStringList ParseFindSets(const QString& stored);

}  // namespace ferrowend
