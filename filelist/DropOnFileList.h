#pragma once

#include "filelist/AddFolder.h"
#include "filelist/FileListModel.h"

#include <QStringList>

namespace ferrowend {

// Paths dropped on the file list, in the drop's order: a folder adds every file of its tree (a scan of
// its own for each folder), anything else is appended unchanged, unchecked.
void DropOnFileList(const QStringList& paths, const FolderServices& services, FileListModel& list);

}  // namespace ferrowend
