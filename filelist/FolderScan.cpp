#include "filelist/FolderScan.h"

#include "platform/DesignedNames.h"
#include "platform/ErrorTrap.h"
#include "platform/NormalizePath.h"
#include "platform/SettingsKeys.h"

#include <utility>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

constexpr int HiddenArchiveFile = attributes::Archive | attributes::Hidden;

enum class AddFolderLine : int {
  ReadLastFolder = 100,
  PickFolder = 102,
  IsCancelled = 104,
  StoreLastFolder = 106,
  ShowBusy = 108,
  CollectFolders = 110,
  AddHtmlFiles = 112,
  ShowDefault = 114,
};

}  // namespace

void AddFilesOfFolders(const QStringList& folders, const QString& pattern, const FolderServices& services,
                       FileListModel& list) {
  FileSystem& fileSystem = services.fileSystem;
  for (const QString& folder : folders) {
    // Not only the enumeration: a tree of many files needs the window served while they are added too.
    services.processEvents();
    const QString v = folder.chopped(1);
    QStringList batch;
    for (const QString& name : ListFilesInFolder(fileSystem, v, pattern)) {
      if (name.startsWith(u'~')) continue;
      const QString path = v + u'/' + name;
      // The listing has just checked IsExistingFile; and only a dot-file can be exactly archive and
      // hidden, so the others are spared a status read.
      if (name.startsWith(u'.') && fileSystem.attributes(path) == HiddenArchiveFile) continue;
      batch.append(NormalizePath(path));
    }
    // One insertion per folder: a view of the list would crawl through a row at a time.
    list.append(batch);
  }
}

QStringList FolderCollection(const QString& folder, const FolderServices& services) {
  QStringList folders{folder + u'/'};
  GetSubDirectories2016(folders, true, services);
  return folders;
}

void AddFolderTree(const QString& folder, const QString& pattern, const FolderServices& services,
                   FileListModel& list) {
  AddFilesOfFolders(FolderCollection(folder, services), pattern, services, list);
}

void AddDroppedFolder(const QString& folder, const FolderServices& services, FileListModel& list) {
  AddFolderTree(folder, QString::fromUtf16(AllFilesPattern), services, list);
}

void AddAllHtmlFilesInFolder(const FolderScanServices& services) {
  ErrorTrap trap(WindowLocation(designed::AddFolder), services.errors);
  const FolderServices folderServices = services.folderServices();
  QString start;
  trap.line(AddFolderLine::ReadLastFolder,
            [&] { start = services.settings.read(QString::fromUtf16(keys::LastFolder), QString()); });
  QString chosen;
  trap.line(AddFolderLine::PickFolder,
            [&] { chosen = services.picker.BrowseForFolder(u"Please select folder:"_s, start); });
  if (chosen.isEmpty()) return;  // IsCancelled: nothing is stored or added
  trap.line(AddFolderLine::StoreLastFolder,
            [&] { services.settings.write(QString::fromUtf16(keys::LastFolder), chosen); });
  trap.line(AddFolderLine::ShowBusy, [&] { services.setPointer(Pointer::Busy); });
  QStringList folders;
  trap.line(AddFolderLine::CollectFolders, [&] { folders = FolderCollection(chosen, folderServices); });
  trap.line(AddFolderLine::AddHtmlFiles, [&] {
    AddFilesOfFolders(folders, QString::fromUtf16(HtmlPattern), folderServices, services.fileList);
  });
  trap.line(AddFolderLine::ShowDefault, [&] { services.setPointer(Pointer::Default); });
}

}  // namespace ferrowend
