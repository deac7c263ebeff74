#pragma once

#include "platform/FileSystem.h"

namespace ferrowend {

// The real file system, read through POSIX calls: one directory read per listing, and a status read
// only where the directory entry leaves the kind of an entry open.
class PosixFileSystem : public FileSystem {
 public:
  int attributes(const QString& path) override;
  bool isRootFolder(const QString& folder) override;
  QStringList subfolderNames(const QString& folder) override;
  QStringList fileNames(const QString& folder, const QString& pattern) override;
  bool isExistingFile(const QString& path) override;
};

}  // namespace ferrowend
