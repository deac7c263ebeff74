/*
 * Uses <folder>/../share/ferrowend, cleaned of its .. step, when it is a folder, else the
 * executable's folder.
 */
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace ferrowend {

QString ProgramFolder(const QString& executableFolder) {
  const QString installed = QDir::cleanPath(executableFolder + u"/../share/ferrowend");
  return QFileInfo(installed).isDir() ? installed : executableFolder;
}

}  // namespace ferrowend
