#pragma once

#include <QString>

namespace ferrowend {

// True when the modification time of the path can be read (a folder has one too); false on any failure.
bool FileHasDate(const QString& path);

}  // namespace ferrowend
