// Scans a folder as a dropped folder is scanned, or with "--html" as "Add All HTML File(s) In Folder"
// scans the folder chosen, and prints each path appended, one per line; reports go to standard error.
// Run by the permission tests under another user.
#include "fakes/FakeServices.h"
#include "filelist/FolderScan.h"
#include "platform/PosixFileSystem.h"

#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

class PrintedErrors : public ferrowend::ErrorReporter {
 public:
  void showErrorReport(const ferrowend::ErrorReport& report) override {
    std::fprintf(stderr, "%s at line %d\n", report.description.toUtf8().constData(), report.line);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const bool html = argc == 3 && std::strcmp(argv[1], "--html") == 0;
  if (argc != 2 && !html) return 2;
  const QString folder = QFile::decodeName(argv[argc - 1]);
  ferrowend::PosixFileSystem fileSystem;
  PrintedErrors errors;
  ferrowend::FileListModel list;
  if (html) {
    ferrowend::testing::FakeFolderPicker picker;
    picker.answer = folder;
    ferrowend::testing::FakeSettingsStore settings;
    ferrowend::AddAllHtmlFilesInFolder({fileSystem, picker, settings, errors, list, [] {}, [](auto) {}});
  } else {
    ferrowend::AddDroppedFolder(folder, {fileSystem, errors, [] {}}, list);
  }
  for (const QString& path : list.entries()) std::printf("%s\n", QFile::encodeName(path).constData());
  return 0;
}
