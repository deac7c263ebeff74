#include "cli/TerminalPort.h"

#include "search/SearchRun.h"

namespace ferrowend::cli {

TerminalPort::TerminalPort(Search search, ResultsTextWriter& writer, std::FILE* messages, bool showProgress)
    : search_(std::move(search)),
      writer_(writer),
      messages_(messages),
      showProgress_(showProgress),
      caption_(QString::fromUtf16(StartSearchingCaption)) {}

QString TerminalPort::fileEntry(int position) const {
  // The run reads the entry just before it opens the file, so a failure report belongs to this path.
  currentPath_ = search_.files.at(position - 1);
  return currentPath_;
}

bool TerminalPort::optionValue(int option) const {
  switch (option) {
    case 1:
      return !search_.ignoreCase;
    case 2:
      return search_.ignoreCase;
    case 3:
      return !search_.setMode;
    case 4:
      return search_.setMode;
    default:
      return false;
  }
}

void TerminalPort::setProgressText(const QString& text) {
  if (!showProgress_) return;
  if (text == QStringView(IdleProgressText)) {
    eraseProgress();
    return;
  }
  const QString line = text + u" (" + QString::number(percent_, 'f', 0) + u"%)";
  std::fprintf(messages_, "\r\033[K%s", line.toUtf8().constData());
  std::fflush(messages_);
  progressShown_ = true;
}

void TerminalPort::eraseProgress() {
  if (!progressShown_) return;
  std::fputs("\r\033[K", messages_);
  std::fflush(messages_);
  progressShown_ = false;
}

void TerminalPort::printLine(const QString& line) {
  eraseProgress();
  std::fprintf(messages_, "%s\n", line.toUtf8().constData());
  std::fflush(messages_);
}

void TerminalPort::showMessage(const QString& text) {
  if (text == QStringView(DoneMessage)) return;
  sawProblem_ = true;
  QString line = text;
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ');
  printLine(line);
}

void TerminalPort::showErrorReport(const ErrorReport& report) {
  sawProblem_ = true;
  // A file that cannot be read is named by the report itself.
  if (report.line == UnreadableFileLine) {
    printLine(u"ferrowend-search: " + report.description);
  } else {
    printLine(u"ferrowend-search: " + currentPath_ + u": " + report.description);
  }
}

}  // namespace ferrowend::cli
