#include "cli/SearchCommand.h"

#include "cli/CommandLine.h"
#include "cli/LeftOutName.h"
#include "cli/ResultsTextWriter.h"
#include "cli/SearchFiles.h"
#include "filelist/FolderScan.h"
#include "platform/Failure.h"
#include "platform/OutputFile.h"
#include "platform/PosixFileSystem.h"
#include "search/TermListFile.h"

#include <QFile>

#include <cerrno>

namespace ferrowend::cli {
namespace {

void printError(std::FILE* messages, const QString& text) {
  std::fprintf(messages, "ferrowend-search: %s\n", text.toUtf8().constData());
}

// One path per line; CR LF line ends and blank lines are allowed. A line holding a NUL is refused: the
// system would open the path up to the NUL, and the rows would name the whole line.
QStringList readPathList(QIODevice& device, const QString& listName, std::FILE* messages, bool& failed) {
  QStringList paths;
  const QList<QByteArray> lines = device.readAll().split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QByteArray line = lines[i];
    if (line.endsWith('\r')) line.chop(1);
    if (line.contains('\0')) {
      printError(messages, listName + u": line " + QString::number(i + 1) +
                               u" holds a NUL character, which no path may hold");
      failed = true;
    } else if (!line.isEmpty()) {
      paths.append(QFile::decodeName(line));
    }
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
      // A folder named here that cannot be read is reported as a file that cannot; the scan leaves out
      // such a subfolder silently.
      fileSystem.checkFolderReadable(argument);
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

int RunSearchCommand(const QList<QByteArray>& arguments, const Streams& streams) {
  const auto parsed = ParseCommandLine(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    printError(streams.messages, error->message);
    std::fputs(UsageText().toUtf8().constData(), streams.messages);
    return ExitTrouble;
  }
  const Options& options = std::get<Options>(parsed);
  if (options.help || options.version) {
    const QByteArray usage = (options.help ? UsageText() : VersionText()).toUtf8();
    errno = 0;
    if (streams.rows.write(usage) == usage.size() || errno == EPIPE) return ExitFound;
    printError(streams.messages, u"standard output: " + streams.rows.errorString());
    return ExitTrouble;
  }

  SearchQuery query;
  query.ignoreCase = options.ignoreCase;
  query.setMode = !options.term;
  if (options.term) query.terms = {*options.term};
  bool inputFailed = false;
  QStringList files = expandFolders(options, streams.messages, inputFailed);

  ListMessages listMessages(streams.messages);
  for (const QString& listFile : options.listFiles) {
    try {
      LoadListFile(query.terms, listFile, listMessages);
    } catch (const Failure& failure) {
      printError(streams.messages, listFile + u": " + failure.description());
      inputFailed = true;
    }
  }
  QStringList pathLists;
  for (const QString& listName : options.filesFrom) {
    if (listName == u"-" && streams.filesFromInput) {
      files += readPathList(*streams.filesFromInput, listName, streams.messages, inputFailed);
    } else {
      QFile list(listName);
      if (!list.open(QIODevice::ReadOnly)) {
        printError(streams.messages, listName + u": " + list.errorString());
        return ExitTrouble;
      }
      files += readPathList(list, listName, streams.messages, inputFailed);
      pathLists.append(listName);
    }
  }

  // Checked before any row is written: the rows would replace, or grow while it is read, a file searched.
  const QStringList inputs = files + options.listFiles + pathLists;
  auto* rowsFile = qobject_cast<QFile*>(&streams.rows);
  const std::optional<QString> sameAsOutput = options.output ? InputThatIsOutput(*options.output, inputs)
                                              : rowsFile     ? InputThatIsOutput(rowsFile->handle(), inputs)
                                                             : std::nullopt;
  if (sameAsOutput) {
    printError(streams.messages, *sameAsOutput + u": input file is also the output");
    return ExitTrouble;
  }

  std::optional<OutputFile> outputFile;
  if (options.output) {
    outputFile.emplace(*options.output);
    if (!outputFile->open()) {
      printError(streams.messages, *options.output + u": " + outputFile->errorString());
      return ExitTrouble;
    }
  }
  QIODevice& rows = outputFile ? outputFile->device() : streams.rows;

  ResultsTextWriter writer(rows, options.json ? RowFormat::JsonLines : RowFormat::Text);
  SearchThreads threads = SearchThreads::everyCore();
  if (options.threads) threads.count = *options.threads;
  const bool searchedCleanly =
      SearchFiles(files, query, writer, streams.messages, streams.messagesOnTerminal, threads);

  const QString outputName = options.output.value_or(QStringLiteral("standard output"));
  bool outputFailed = !writer.flush();
  const bool troubleBefore = inputFailed || listMessages.failed || !searchedCleanly;
  // Standard output whose reader has gone (`| head`) took all the rows it wanted: the search ends quietly.
  if (outputFailed && !outputFile && writer.readerGone()) return troubleBefore ? ExitTrouble : ExitFound;
  if (outputFailed) printError(streams.messages, outputName + u": " + writer.errorString());
  if (outputFile) {
    // With no row the old file stays as it was, as the window leaves it when nothing was found.
    if (outputFailed || !writer.wroteRows()) {
      outputFile->cancel();
    } else if (!outputFile->commit()) {
      printError(streams.messages, outputName + u": " + outputFile->errorString());
      outputFailed = true;
    }
  }

  if (outputFailed || troubleBefore) return ExitTrouble;
  return writer.wroteRows() ? ExitFound : ExitNothingFound;
}

}  // namespace ferrowend::cli
