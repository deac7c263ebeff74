#include "filelist/DropOnFileList.h"

#include "filelist/FolderScan.h"
#include "platform/ErrorTrap.h"

namespace ferrowend {

void DropOnFileList(const QStringList& paths, const FolderServices& services, FileListModel& list) {
  // A failure let out of a drop would end the program: it is reported, and the next path is taken.
  ErrorTrap trap(FormLocation("ListView1_OLEDragDrop"), services.errors);
  for (const QString& path : paths) {
    if (IsFolder(services.fileSystem, path)) {  // 100
      trap.line(102, [&] { AddDroppedFolder(path, services, list); });
    } else {
      trap.line(104, [&] { list.append(path); });
    }
  }
}

}  // namespace ferrowend
