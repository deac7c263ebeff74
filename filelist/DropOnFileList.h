#pragma once

#include "filelist/AddFolder.h"
#include "filelist/FileListModel.h"

#include <QStringList>

namespace ferrowend {

// Paths dropped on the file list, in the drop's order: a folder that can be read adds every file of its
// tree (a scan of its own for each folder), anything else is appended unchanged, unchecked. A failure is
// reported and the drop goes on with the next path.
void DropOnFileList(const QStringList& paths, const FolderServices& services, FileListModel& list);

}  // namespace ferrowend
