#pragma once

#include "cli/ResultsTextWriter.h"
#include "search/SearchPort.h"

#include <QStringList>

#include <cstdio>

namespace ferrowend::cli {

// The search run's front end on a terminal: messages and file errors go to standard error one line each,
// and a progress line is redrawn in place when standard error is a terminal. The rows go to the writer,
// which also tells which file the run is in.
class TerminalPort : public SearchPort {
 public:
  struct Search {
    QStringList files;
    QString term;
    QStringList terms;
    bool setMode = false;
    bool ignoreCase = false;
  };

  TerminalPort(Search search, const ResultsTextWriter& writer, std::FILE* messages, bool showProgress);

  // A message other than "Done.", or a failure report, was shown.
  bool sawProblem() const { return sawProblem_; }

  QString startCaption() const override { return caption_; }
  void setStartCaption(const QString& caption) override { caption_ = caption; }
  void setProgressValue(double percent) override { percent_ = percent; }
  void setProgressText(const QString& text) override;
  void setPointer(Pointer) override {}
  void processPendingEvents() override {}
  void showMessage(const QString& text) override;
  void showErrorReport(const ErrorReport& report) override;

  int fileCount() const override { return static_cast<int>(search_.files.size()); }
  QString fileEntry(int position) const override { return search_.files.at(position - 1); }
  QString termText() const override { return search_.term; }
  int setCount() const override { return static_cast<int>(search_.terms.size()); }
  QString setEntry(int index) const override { return search_.terms.at(index); }
  bool optionValue(SearchOption option) const override;

 private:
  void printLine(const QString& line);
  void eraseProgress();

  Search search_;
  const ResultsTextWriter& writer_;
  std::FILE* messages_;
  bool showProgress_;
  bool progressShown_ = false;
  QString caption_;
  double percent_ = 0;
  bool sawProblem_ = false;
};

}  // namespace ferrowend::cli
