#pragma once

#include <QCursor>
#include <QString>

namespace ferrowend {

// A pointer from a Windows cursor (.cur) or icon (.ico) file, with the cursor's hot spot. Throws Failure
// when the file is not a picture of that kind.
QCursor LoadCursorFile(const QString& path);

}  // namespace ferrowend
