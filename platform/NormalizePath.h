#pragma once

#include <QString>

namespace ferrowend {

// Collapses doubled separators left by joining a folder that already ends in "/" with "/" and a name:
// one left-to-right pass over non-overlapping pairs ("//" -> "/", "///" -> "//", "////" -> "//"). A path
// that begins with "/" keeps exactly one leading "/" before the pass over the rest.
QString NormalizePath(const QString& path);

}  // namespace ferrowend
