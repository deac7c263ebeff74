#pragma once

#include <QMimeData>
#include <QStringList>

namespace ferrowend {

// The local paths a drag offers, in its order; empty when it offers no files (plain text, say).
inline QStringList DroppedFilePaths(const QMimeData& data) {
  QStringList paths;
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  return paths;
}

}  // namespace ferrowend
