#pragma once

#include "filelist/AddFolder.h"
#include "filelist/FileListModel.h"
#include "platform/FolderPicker.h"
#include "platform/Pointer.h"
#include "platform/SettingsStore.h"

#include <functional>

namespace ferrowend {

inline constexpr char16_t HtmlPattern[] = u"*.html";
inline constexpr char16_t AllFilesPattern[] = u"*.*";

// What "Add All HTML File(s) In Folder" asks of the window and the outside world.
struct FolderScanServices {
  FileSystem& fileSystem;
  FolderPicker& picker;
  SettingsStore& settings;
  ErrorReporter& errors;
  FileListModel& fileList;
  std::function<void()> processEvents;
  std::function<void(Pointer)> setPointer;

  FolderServices folderServices() const { return {fileSystem, errors, processEvents}; }
};

// Appends, folder by folder in the collection's order, the files of each folder that match the pattern,
// except names starting with "~" and files whose attributes are exactly archive and hidden. Throws
// Failure when a folder's files cannot be listed.
void AddFilesOfFolders(const QStringList& folders, const QString& pattern, const FolderServices& services,
                       FileListModel& list);

// The collection of a chosen or dropped folder: the folder with a trailing "/", then every subfolder a
// scan enters, breadth first.
QStringList FolderCollection(const QString& folder, const FolderServices& services);

// The files of the folder's tree that match the pattern, appended in the collection's order.
void AddFolderTree(const QString& folder, const QString& pattern, const FolderServices& services,
                   FileListModel& list);

// A folder dropped on the file list: every file of its tree, whatever its extension.
void AddDroppedFolder(const QString& folder, const FolderServices& services, FileListModel& list);

// The button "Add All HTML File(s) In Folder": asks for a folder, remembers it as LastFolder, and appends
// every .html file of its tree while the window shows the busy pointer. Failures are reported.
void AddAllHtmlFilesInFolder(const FolderScanServices& services);

}  // namespace ferrowend
