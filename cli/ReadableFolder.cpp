/*
 * Finds why a folder cannot be scanned, in errno's words, with two checks. The first tests the
 * rights to list and enter it; the second actually opens its listing.
 */
#include "cli/ReadableFolder.h"

#include "platform/Failure.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ferrowend::cli {

std::optional<QString> WhyFolderCannotBeRead(const QString& folder) {
  const QByteArray path = QFile::encodeName(folder);
  // AT_EACCESS makes the check use the effective user and group IDs.
  if (::faccessat(AT_FDCWD, path.constData(), R_OK | X_OK, AT_EACCESS) != 0)
    return Failure::fromErrno(errno).description();
  DIR* listing = ::opendir(path.constData());
  if (listing == nullptr) return Failure::fromErrno(errno).description();
  ::closedir(listing);
  return std::nullopt;
}

}  // namespace ferrowend::cli
