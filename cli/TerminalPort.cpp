/*
 * Serves the search run on the command line. Options and file lists are answered from the Search
 * it was given. Progress text is joined to the last percent and redrawn in place. Messages and
 * error reports are printed on lines of their own, after the progress line is erased, and each one
 * marks a problem.
 */
#include "cli/TerminalPort.h"

#include "search/SearchRun.h"

namespace ferrowend::cli {

TerminalPort::TerminalPort(Search search, const ResultsTextWriter& writer, std::FILE* messages,
                           bool showProgress)
    : search_(std::move(search)),
      writer_(writer),
      messages_(messages),
      showProgress_(showProgress),
      caption_(QString::fromUtf16(StartSearchingCaption)) {}

bool TerminalPort::optionValue(SearchOption option) const {
  switch (option) {
    case SearchOption::MatchCase:
      return !search_.ignoreCase;
    case SearchOption::IgnoreCase:
      return search_.ignoreCase;
    case SearchOption::SearchForThis:
      return !search_.setMode;
    case SearchOption::SearchForMultiple:
      return search_.setMode;
  }
  // A value outside the four listed options gives false.
  return false;
}

void TerminalPort::setProgressText(const QString& text) {
  if (!showProgress_) return;
  // The idle text means the run has finished, so the line is erased instead of drawn.
  if (text == QStringView(IdleProgressText)) {
    eraseProgress();
    return;
  }
  // A percent of 42.6 is shown as "(43%)".
  const QString line = text + u" (" + QString::number(percent_, 'f', 0) + u"%)";
  // The carriage return and erase-line sequence overwrite the previous progress line.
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
  // "Done." is dropped and does not count as a problem.
  if (text == QStringView(DoneMessage)) return;
  sawProblem_ = true;
  QString line = text;
  // Each line break becomes a space, so every message stays on one line.
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ');
  printLine(line);
}

void TerminalPort::showErrorReport(const ErrorReport& report) {
  sawProblem_ = true;
  // A file that cannot be read is named by the report itself; any other failure belongs to the file the
  // run is in.
  if (report.line == UnreadableFileLine) {
    printLine(u"ferrowend-search: " + report.description);
  } else {
    printLine(u"ferrowend-search: " + writer_.currentFile() + u": " + report.description);
  }
}

}  // namespace ferrowend::cli
