#pragma once

#include <QStringList>

namespace ferrowend {

// "1 file", "43 files", "1,870,000 rows": digits grouped with commas, the noun singular for one.
QString CountOf(qint64 count, QStringView one, QStringView many);

// The counts a list's header shows beside its captions, longest form first (the header draws the first
// that fits). Nothing for an empty list.
QStringList FileListNote(qint64 files);
QStringList ResultsNote(qint64 rows, qint64 files);

}  // namespace ferrowend
