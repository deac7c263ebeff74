#pragma once

#include <QString>
#include <QStringList>

namespace ferrowend {

// The listing rules every file system of the program follows, so that results do not depend on the
// disk: names match wildcards ignoring case ("*.*" takes every name, also one without a dot) ...
bool MatchesWildcard(QStringView name, QStringView pattern);

// ... and come in name order ignoring case, as QDir::Name | QDir::IgnoreCase sorts them.
void SortAsListed(QStringList& names);

}  // namespace ferrowend
