/*
 * Splits a dialog result at NUL: a lone part is returned as it is, else part zero is the folder
 * joined to each later name.
 */
#include "platform/MultiSelect.h"

#include "platform/NormalizePath.h"

namespace ferrowend {

QStringList SelectedPaths(const QString& dialogResult) {
  const QStringList parts = dialogResult.split(QChar(0));
  if (parts.size() == 1) return parts;
  QStringList paths;
  paths.reserve(parts.size() - 1);
  for (qsizetype i = 1; i < parts.size(); ++i) paths << NormalizePath(parts[0] + u'/' + parts[i]);
  return paths;
}

}  // namespace ferrowend
