/*
 * Checks with stat, following links, whether a path's status can be read.
 */
#include "platform/FileChecks.h"

#include <QFile>

#include <sys/stat.h>

namespace ferrowend {

bool FileHasDate(const QString& path) {
  struct stat status {};
  const QByteArray name = QFile::encodeName(path);
  return !name.isEmpty() && ::stat(name.constData(), &status) == 0;
}

}  // namespace ferrowend
