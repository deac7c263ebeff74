#include "cli/SearchCommand.h"

#include "cli/CommandLine.h"
#include "cli/LeftOutName.h"
#include "cli/ResultsTextWriter.h"
#include "cli/TerminalPort.h"
#include "filelist/FolderScan.h"
#include "platform/Failure.h"
#include "platform/PosixFileSystem.h"
#include "search/SearchRun.h"
#include "search/TermListFile.h"

#include <QFile>
#include <QSaveFile>

#include <memory>

namespace ferrowend::cli {
namespace {

void printError(std::FILE* messages, const QString& text) {
  std::fprintf(messages, "ferrowend-search: %s\n", text.toUtf8().constData());
}

// One path per line; CR LF line ends and blank lines are allowed.
QStringList readPathList(QIODevice& device) {
  QStringList paths;
  const QList<QByteArray> lines = device.readAll().split('\n');
  for (QByteArray line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    if (!line.isEmpty()) paths.append(QFile::decodeName(line));
  }
  return paths;
}

// Collects "File not found" for missing term lists, and failures to read one.
class ListMessages : public MessageBoxes {
 public:
  explicit ListMessages(std::FILE* messages) : messages_(messages) {}
  void showMessage(const QString& text) override {
    std::fprintf(messages_, "%s\n", text.toUtf8().constData());
    failed = true;
  }
  bool failed = false;

 private:
  std::FILE* messages_;
};

// Reports of the folder scan: the scan goes on, and the exit status tells that something was left out.
class ScanReports : public ErrorReporter {
 public:
  explicit ScanReports(std::FILE* messages) : messages_(messages) {}
  void showErrorReport(const ErrorReport& report) override {
    printError(messages_, report.description + u" (" + report.location + u"at line " +
                              QString::number(report.line) + u')');
    failed = true;
  }
  bool failed = false;

 private:
  std::FILE* messages_;
};

// Each folder argument, in its place, becomes the files its scan appends: those of "Add All HTML File(s)
// In Folder", or with --all-files those of a folder dropped on the file list. There is no window to serve.
QStringList expandFolders(const Options& options, std::FILE* messages, bool& failed) {
  PosixFileSystem fileSystem([&](const QByteArray& path) {
    std::fputs(LeftOutNameMessage(path).constData(), messages);
    failed = true;
  });
  ScanReports reports(messages);
  const FolderServices services{fileSystem, reports, [] {}};
  const QString pattern = QString::fromUtf16(options.allFiles ? AllFilesPattern : HtmlPattern);
  QStringList files;
  for (const QString& argument : options.files) {
    if (!IsFolder(fileSystem, argument)) {
      files.append(argument);
      continue;
    }
    FileListModel tree;
    try {
      AddFolderTree(argument, pattern, services, tree);
    } catch (const Failure& failure) {
      printError(messages, argument + u": " + failure.description());
      failed = true;
    }
    files += tree.entries();
  }
  failed = failed || reports.failed;
  return files;
}

}  // namespace

int RunSearchCommand(const QStringList& arguments, const Streams& streams) {
  const auto parsed = ParseCommandLine(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    printError(streams.messages, error->message);
    std::fputs(UsageText().toUtf8().constData(), streams.messages);
    return ExitTrouble;
  }
  const Options& options = std::get<Options>(parsed);
  if (options.help) {
    streams.rows.write(UsageText().toUtf8());
    return ExitFound;
  }

  TerminalPort::Search search;
  search.ignoreCase = options.ignoreCase;
  search.setMode = !options.term;
  search.term = options.term.value_or(QString());
  bool inputFailed = false;
  search.files = expandFolders(options, streams.messages, inputFailed);

  ListMessages listMessages(streams.messages);
  for (const QString& listFile : options.listFiles) {
    try {
      LoadListFile(search.terms, listFile, listMessages);
    } catch (const Failure& failure) {
      printError(streams.messages, listFile + u": " + failure.description());
      inputFailed = true;
    }
  }
  if (options.filesFrom) {
    if (*options.filesFrom == u"-" && streams.filesFromInput) {
      search.files += readPathList(*streams.filesFromInput);
    } else {
      QFile list(*options.filesFrom);
      if (!list.open(QIODevice::ReadOnly)) {
        printError(streams.messages, *options.filesFrom + u": " + list.errorString());
        return ExitTrouble;
      }
      search.files += readPathList(list);
    }
  }

  std::unique_ptr<QSaveFile> outputFile;
  if (options.output) {
    outputFile = std::make_unique<QSaveFile>(*options.output);
    if (!outputFile->open(QIODevice::WriteOnly)) {
      printError(streams.messages, *options.output + u": " + outputFile->errorString());
      return ExitTrouble;
    }
  }
  QIODevice& rows = outputFile ? static_cast<QIODevice&>(*outputFile) : streams.rows;

  ResultsTextWriter writer(rows);
  TerminalPort port(std::move(search), writer, streams.messages, streams.messagesOnTerminal);
  SearchRun(port).press();

  bool outputFailed = !writer.flush();
  if (outputFile) {
    // With no row the old file stays as it was, as the window leaves it when nothing was found.
    if (!writer.wroteRows()) {
      outputFile->cancelWriting();
    } else if (outputFailed || !outputFile->commit()) {
      outputFailed = true;
    }
  }
  if (outputFailed)
    printError(streams.messages,
               options.output.value_or(QStringLiteral("standard output")) + u": " + writer.errorString());

  if (outputFailed || inputFailed || listMessages.failed || port.sawProblem()) return ExitTrouble;
  return writer.wroteRows() ? ExitFound : ExitNothingFound;
}

}  // namespace ferrowend::cli
