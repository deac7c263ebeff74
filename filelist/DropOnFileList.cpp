#include "filelist/DropOnFileList.h"

#include "filelist/FolderScan.h"

namespace ferrowend {

void DropOnFileList(const QStringList& paths, const FolderServices& services, FileListModel& list) {
  for (const QString& path : paths) {
    if (IsFolder(services.fileSystem, path)) {
      AddDroppedFolder(path, services, list);
    } else {
      list.append(path);
    }
  }
}

}  // namespace ferrowend
