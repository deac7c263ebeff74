#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>

#include <functional>

namespace ferrowend {

// The real file system, read through POSIX calls: one directory read per listing, and a status read
// only where the directory entry leaves the kind of an entry open.
class PosixFileSystem : public FileSystem {
 public:
  // Told, with the entry's path as the bytes on disk, of each subfolder or matching file that a listing
  // leaves out because its name is not valid UTF-8: such a name has no path the program could open.
  using LeftOutName = std::function<void(const QByteArray& path)>;

  explicit PosixFileSystem(LeftOutName leftOut = {}) : leftOut_(std::move(leftOut)) {}

  int attributes(const QString& path) override;
  bool isRootFolder(const QString& folder) override;
  QStringList subfolderNames(const QString& folder) override;
  QStringList fileNames(const QString& folder, const QString& pattern) override;
  bool isExistingFile(const QString& path) override;
  void checkFolderReadable(const QString& folder) override;

 private:
  LeftOutName leftOut_;
};

}  // namespace ferrowend
