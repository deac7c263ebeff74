#pragma once

#include <QString>

namespace ferrowend {

// The text after the last "/"; the whole path when it has none; empty when the path ends with "/".
inline QString GetFileNameFromPath(const QString& path) {
  return path.mid(path.lastIndexOf(u'/') + 1);
}

}  // namespace ferrowend
