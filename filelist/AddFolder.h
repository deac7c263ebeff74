#pragma once

#include "platform/ErrorReport.h"
#include "platform/FileSystem.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ferrowend {

// What the folder routines ask of the outside world.
struct FolderServices {
  FileSystem& fileSystem;
  ErrorReporter& errors;
  std::function<void()> processEvents;  // serves pending window events; the command line does nothing
};

// The longest path or name the platform takes is 4095 bytes.
inline constexpr qsizetype PathLimitBytes = 4096;

// True when the path names a regular file (links followed) whose status can be read.
bool IsExistingFile(FileSystem& fileSystem, const QString& path);
// True when the attributes of the path (a trailing "/" allowed) include the directory bit; false on any
// failure.
bool IsFolder(FileSystem& fileSystem, const QString& path);
// True when IsFolder holds and the folder's names can be listed and its entries reached; false on any
// failure.
bool IsReadableFolder(FileSystem& fileSystem, const QString& path);
// True for a character below 32, from 127 to 159, or "?"; letters of any script are fine.
bool HasBadNameCharacters(const QString& name);
// The names of the files in the folder that match the pattern and pass IsExistingFile, in listing order.
// Throws Failure when the folder cannot be listed.
QStringList ListFilesInFolder(FileSystem& fileSystem, const QString& folder, const QString& pattern);

// Appends to the collection (folders ending in "/") the subfolders of its folders that a scan enters,
// breadth first and in listing order, of every depth when recurse is set. A folder that cannot be listed
// is dropped with its subtree; other failures are reported.
void GetSubDirectories2016(QStringList& folders, bool recurse, const FolderServices& services);

}  // namespace ferrowend
