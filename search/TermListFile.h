#pragma once

#include "platform/MessageBoxes.h"

#include <QString>
#include <QStringList>

namespace ferrowend {

inline constexpr char16_t FileNotFoundMessage[] = u"File not found";

// Appends every line of the list file that is not blank after removing spaces, unchanged. A missing
// file shows "File not found" and adds nothing; a read failure is thrown before anything is added.
void LoadListFile(QStringList& list, const QString& path, MessageBoxes& messages);

// Leading and trailing blanks removed; blanks are spaces only, as the term checks count them.
QStringView TrimSpaces(QStringView text);

}  // namespace ferrowend
