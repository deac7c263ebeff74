#pragma once

#include <QString>

#include <chrono>

namespace ferrowend {

// A folder only this user may enter (mode 0700, owned by the user, not a link), made when missing.
// Throws Failure when it cannot be made or is not private.
QString EnsurePrivateFolder(const QString& path);

// Removes the regular files of the folder last changed more than `age` ago.
void RemoveFilesOlderThan(const QString& folder, std::chrono::seconds age);

}  // namespace ferrowend
