// Scans a folder as a dropped folder is scanned and prints each path appended, one per line; reports go
// to standard error. Run by the permission test under another user.
#include "filelist/FolderScan.h"
#include "platform/PosixFileSystem.h"

#include <QFile>

#include <cstdio>

namespace {

class PrintedErrors : public ferrowend::ErrorReporter {
 public:
  void showErrorReport(const ferrowend::ErrorReport& report) override {
    std::fprintf(stderr, "%s at line %d\n", report.description.toUtf8().constData(), report.line);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  ferrowend::PosixFileSystem fileSystem;
  PrintedErrors errors;
  ferrowend::FileListModel list;
  ferrowend::AddDroppedFolder(QFile::decodeName(argv[1]), {fileSystem, errors, [] {}}, list);
  for (const QString& path : list.entries()) std::printf("%s\n", QFile::encodeName(path).constData());
  return 0;
}
