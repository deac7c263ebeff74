#include "ScanTree.h"
#include "filelist/FolderScan.h"
#include "platform/Pacing.h"
#include "platform/PosixFileSystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

// make-tree writes the benchmark tree; scan runs "Add All HTML File(s) In Folder" on a folder once, with
// the real file system and a file list shown in no view, and tells how long the window went unserved.
// By default each yield serves the event loop; --serve-every serves it only when that many ms have
// passed, and --no-events never, to tell the cost of the routines from the cost of serving.
namespace {
using namespace ferrowend;
using namespace Qt::Literals::StringLiterals;

class ChosenFolder : public FolderPicker {
 public:
  explicit ChosenFolder(QString folder) : folder_(std::move(folder)) {}
  QString BrowseForFolder(const QString&, const QString&) override { return folder_; }

 private:
  QString folder_;
};

class MemorySettings : public SettingsStore {
 public:
  QString read(const QString& key, const QString& defaultValue) const override {
    return values_.value(key, defaultValue);
  }
  void write(const QString& key, const QString& value) override { values_.insert(key, value); }

 private:
  QMap<QString, QString> values_;
};

class PrintedErrors : public ErrorReporter {
 public:
  void showErrorReport(const ErrorReport& report) override {
    std::fprintf(stderr, "report: %s %sat line %d\n", report.description.toUtf8().constData(),
                 report.location.toUtf8().constData(), report.line);
  }
};

// The longest gap between marks, from the busy pointer to the default one.
class Gaps {
 public:
  void start() {
    clock_.start();
    last_ = 0;
  }
  void mark() {
    const qint64 now = clock_.nsecsElapsed();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
    ++marks_;
  }
  double longestMs() const { return double(longest_) / 1e6; }
  double lastMs() const { return double(last_) / 1e6; }
  long marks() const { return marks_; }

 private:
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
  long marks_ = 0;
};

int usage() {
  std::fputs(
      "Usage: ferrowend-scan-bench make-tree DIR [FOLDERS FILES]\n"
      "       ferrowend-scan-bench scan DIR [--serve-every MS | --no-events]\n",
      stderr);
  return 2;
}

int makeTree(const QStringList& arguments) {
  bench::ScanTreeShape shape;
  if (arguments.size() == 5) {
    shape.folders = arguments[3].toULongLong();
    shape.files = arguments[4].toULongLong();
  }
  if (shape.folders == 0) return usage();
  const bench::ScanTreeCounts counts =
      bench::MakeScanTree(QFile::encodeName(arguments[2]).toStdString(), shape);
  std::printf("folders %zu, files %zu (names ending in .html, any case: %zu), depth %zu\n", counts.folders,
              counts.files, counts.htmlFiles, counts.maxDepth);
  return 0;
}

// serveEveryMs < 0: events are never served.
int scan(const QString& folder, int serveEveryMs) {
  PosixFileSystem fileSystem;
  ChosenFolder picker(folder);
  MemorySettings settings;
  PrintedErrors errors;
  FileListModel list;
  Gaps yields;
  Gaps serves;
  const std::function<void()> serve =
      ServeAtMostEvery(std::chrono::milliseconds(std::max(serveEveryMs, 0)), [&] {
        serves.mark();
        QCoreApplication::processEvents();
      });
  const auto yield = [&] {
    yields.mark();
    if (serveEveryMs >= 0) serve();
  };
  const auto setPointer = [&](Pointer pointer) {
    for (Gaps* gaps : {&yields, &serves}) pointer == Pointer::Busy ? gaps->start() : gaps->mark();
  };
  AddAllHtmlFilesInFolder({fileSystem, picker, settings, errors, list, yield, setPointer});
  std::printf("appended %d files in %.1f ms\n", list.count(), yields.lastMs());
  std::printf("yields %ld, longest gap between yields %.2f ms\n", yields.marks() - 1, yields.longestMs());
  if (serveEveryMs >= 0)
    std::printf("events served %ld times (at most every %d ms), longest gap between serves %.2f ms\n",
                serves.marks() - 1, serveEveryMs, serves.longestMs());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  try {
    if (arguments.size() >= 3 && arguments[1] == u"make-tree") return makeTree(arguments);
    if (arguments.size() == 3 && arguments[1] == u"scan") return scan(arguments[2], 0);
    if (arguments.size() == 4 && arguments[1] == u"scan" && arguments[3] == u"--no-events")
      return scan(arguments[2], -1);
    if (arguments.size() == 5 && arguments[1] == u"scan" && arguments[3] == u"--serve-every")
      return scan(arguments[2], std::max(arguments[4].toInt(), 0));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ferrowend-scan-bench: %s\n", error.what());
    return 1;
  }
  return usage();
}
