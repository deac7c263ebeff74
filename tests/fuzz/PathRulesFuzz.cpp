// NormalizePath and the wildcard match against their rules written out independently.
#include "FuzzCheck.h"
#include "platform/FolderListing.h"
#include "platform/NormalizePath.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using namespace ferrowend;

// A path that begins with "/" keeps one "/" in place of its leading run; every later run of n "/"
// becomes ceil(n / 2), as collapsing non-overlapping pairs from the left gives.
QString normalizedByRule(const QString& path) {
  QString result;
  qsizetype i = 0;
  if (path.startsWith(u'/')) {
    result = QStringLiteral("/");
    while (i < path.size() && path[i] == u'/') ++i;
  }
  while (i < path.size()) {
    if (path[i] != u'/') {
      result.append(path[i++]);
      continue;
    }
    qsizetype run = 0;
    while (i < path.size() && path[i] == u'/') ++run, ++i;
    result.append(QString((run + 1) / 2, u'/'));
  }
  return result;
}

bool sameIgnoringCase(QChar a, QChar b) {
  return QStringView(&a, 1).compare(QStringView(&b, 1), Qt::CaseInsensitive) == 0;
}

// "*" takes any run of characters, "?" one character, anything else itself ignoring case; "*.*" takes
// every name. Table of which pattern prefixes take which name prefixes.
bool matchesByRule(const QString& name, const QString& pattern) {
  if (pattern == u"*.*") return true;
  const qsizetype n = name.size(), p = pattern.size();
  std::vector<std::vector<char>> takes(p + 1, std::vector<char>(n + 1, 0));
  takes[0][0] = 1;
  for (qsizetype j = 1; j <= p; ++j) {
    for (qsizetype i = 0; i <= n; ++i) {
      const QChar c = pattern[j - 1];
      if (c == u'*') {
        takes[j][i] = takes[j - 1][i] || (i > 0 && takes[j][i - 1]);
      } else if (i > 0) {
        takes[j][i] = takes[j - 1][i - 1] && (c == u'?' || sameIgnoringCase(c, name[i - 1]));
      }
    }
  }
  return takes[p][n];
}

constexpr std::u16string_view PathAlphabet = u"//a.\u00E9";
constexpr std::u16string_view NameAlphabet = u"**??..aAbB\u00E9\u00C9\u017Fs\u212Ak\u03A3\u03C3\u03C2";

QString textOf(const std::uint8_t* data, std::size_t size, std::u16string_view alphabet) {
  QString text;
  for (std::size_t i = 0; i < size; ++i) text.append(QChar(alphabet[data[i] % alphabet.size()]));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > 200) return 0;
  if (data[0] & 1) {
    const QString path = textOf(data + 1, size - 1, PathAlphabet);
    FUZZ_CHECK(NormalizePath(path) == normalizedByRule(path));
    return 0;
  }
  const std::size_t split = 1 + data[1] % (size - 1);
  const QString pattern = textOf(data + 1, split - 1, NameAlphabet);
  const QString name = textOf(data + split, size - split, NameAlphabet);
  FUZZ_CHECK(MatchesWildcard(name, pattern) == matchesByRule(name, pattern));
  return 0;
}
