#pragma once

#include <QString>
#include <QStringList>

namespace ferrowend {

// Attribute bits as the folder routines compare them, in the values the program has always used.
namespace attributes {
inline constexpr int ReadOnly = 1;
inline constexpr int Hidden = 2;
inline constexpr int System = 4;
inline constexpr int Directory = 16;
inline constexpr int Archive = 32;
inline constexpr int ReparsePoint = 1024;
}  // namespace attributes

// The file system as the folder routines see it, so that tests can make failures that the real one
// would not make for root. Listings are in name order ignoring case; wildcards ignore case. A listing
// leaves out a name that has no path the program could open (bytes that are not a valid name here).
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The attribute bits of the path (a trailing "/" allowed); throws Failure when its status cannot be read.
  virtual int attributes(const QString& path) = 0;
  virtual bool isRootFolder(const QString& folder) = 0;
  // The names of the folder's subfolders, without "." and "..". A symbolic link is never a subfolder,
  // so that a scan cannot run round a link cycle. Throws Failure (70, 76) when it cannot be listed.
  virtual QStringList subfolderNames(const QString& folder) = 0;
  // The names in the folder that match the pattern and name existing files (as isExistingFile tells),
  // hidden ones included; throws Failure (70, 76) when it cannot be listed.
  virtual QStringList fileNames(const QString& folder, const QString& pattern) = 0;
  // True when the path names a regular file (links followed) whose status can be read.
  virtual bool isExistingFile(const QString& path) = 0;
  // Throws Failure (70, 76) when the folder's names cannot be listed or its entries cannot be reached.
  virtual void checkFolderReadable(const QString& folder) = 0;
};

}  // namespace ferrowend
