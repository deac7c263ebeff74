#include "platform/FolderListing.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ferrowend {
namespace {

bool sameIgnoringCase(QChar a, QChar b) {
  return a == b || a.toCaseFolded() == b.toCaseFolded();
}

}  // namespace

bool MatchesWildcard(QStringView name, QStringView pattern) {
  if (pattern == u"*.*") return true;
  // Greedy matching that backtracks only to the last "*": linear for the patterns the program uses.
  qsizetype n = 0, p = 0, starP = -1, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || sameIgnoringCase(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (starP >= 0) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

void SortAsListed(QStringList& names) {
  // Names equal but for case come in code-point order, where QDir would leave the disk's order.
  std::vector<std::pair<QString, QString>> keyed;
  keyed.reserve(names.size());
  for (QString& name : names) keyed.emplace_back(name.toLower(), std::move(name));
  std::sort(keyed.begin(), keyed.end());
  names.clear();
  for (auto& entry : keyed) names.append(std::move(entry.second));
}

}  // namespace ferrowend
