#pragma once

#include <QString>
#include <QStringList>

namespace ferrowend {

// The paths a file dialog's result names (see CommonDialog): a single path as it is; with several, each
// name joined to the folder in the dialog's order, the separator doubled after the root folder collapsed.
QStringList SelectedPaths(const QString& dialogResult);

}  // namespace ferrowend
