#pragma once

#include <QString>

namespace ferrowend {

// Where the program's installed data (Samples/, HAND-M.CUR, drag.ico, x/o.cjs) is found:
// <prefix>/share/ferrowend when the program runs from <prefix>/bin of an installed tree, otherwise the
// program's own folder, where the build puts the same data.
QString ProgramFolder(const QString& executableFolder);

}  // namespace ferrowend
