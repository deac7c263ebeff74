#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace ferrowend::testing {

// Where two transcripts part, for a failure message short enough to read.
inline std::string FirstDifference(const QStringList& given, const QStringList& expected) {
  qsizetype at = 0;
  while (at < given.size() && at < expected.size() && given[at] == expected[at]) ++at;
  return QStringLiteral("entry %1 of %2/%3: \"%4\" instead of \"%5\"")
      .arg(at)
      .arg(given.size())
      .arg(expected.size())
      .arg(given.value(at), expected.value(at))
      .toStdString();
}

}  // namespace ferrowend::testing
