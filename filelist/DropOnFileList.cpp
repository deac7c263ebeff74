#include "filelist/DropOnFileList.h"

#include "filelist/FolderScan.h"
#include "platform/ErrorTrap.h"

namespace ferrowend {
namespace {

enum class ListView1_OLEDragDropLine : int { IsFolder = 100, AddFolder = 102, AddFile = 104 };

}  // namespace

void DropOnFileList(const QStringList& paths, const FolderServices& services, FileListModel& list) {
  // A failure let out of a drop would end the program: it is reported, and the next path is taken.
  ErrorTrap trap(FormLocation("ListView1_OLEDragDrop"), services.errors);
  for (const QString& path : paths) {
    // A folder that cannot be read is listed as itself, as a file that cannot be read is, and the search
    // reports it in its turn; its scan would list nothing and tell nothing.
    if (IsReadableFolder(services.fileSystem, path)) {  // IsFolder
      trap.line(ListView1_OLEDragDropLine::AddFolder, [&] { AddDroppedFolder(path, services, list); });
    } else {
      trap.line(ListView1_OLEDragDropLine::AddFile, [&] { list.append(path); });
    }
  }
}

}  // namespace ferrowend
