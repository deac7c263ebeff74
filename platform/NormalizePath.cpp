/*
 * Collapses doubled slashes in one pass, after reducing any run of leading slashes to one.
 */
#include "platform/NormalizePath.h"

namespace ferrowend {
namespace {

QString collapsePairs(QStringView text) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    result.append(text[i]);
    // The second slash of a pair is skipped, so "///" gives "//": the third slash has no partner
    // left.
    if (text[i] == u'/' && i + 1 < text.size() && text[i + 1] == u'/') ++i;
  }
  return result;
}

}  // namespace

QString NormalizePath(const QString& path) {
  if (!path.startsWith(u'/')) return collapsePairs(path);
  qsizetype k = 0;
  while (k < path.size() && path[k] == u'/') ++k;
  return u'/' + collapsePairs(QStringView(path).sliced(k));
}

}  // namespace ferrowend
