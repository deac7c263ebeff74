/*
 * Plays the front end of a search run: caption, progress, pointer, message, report and row
 * operations land in transcript or rows, and the search's inputs come from public fields set
 * beforehand. processPendingEvents numbers each yield and passes it to onYield, so a test can act
 * at a chosen point in the run. Appended rows are pending until commitRows records how many to
 * keep; discardRows cuts back to that count, and clearResults resets both.
 */
#pragma once

#include "search/ResultRow.h"
#include "search/SearchPort.h"
#include "search/SearchRun.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace ferrowend::testing {

// A front end that keeps the search run's operations as a transcript, the rows as ResultRows, and lets
// a test act during the run's yield (as a user's click would).
class FakeSearchPort : public SearchPort {
 public:
  QStringList transcript;
  std::vector<ResultRow> rows;
  std::vector<ErrorReport> reports;
  QStringList files;
  QString term;
  QStringList sets;
  // Indexed by the option number optionValue is given; the setters below change only indexes 1 to
  // 4.
  bool options[5] = {false, false, true, true, false};  // design state: ignore case, search for this
  QString caption = QString::fromUtf16(StartSearchingCaption);
  std::function<void(int yieldNumber)> onYield;

  void setSingleTerm(const QString& text) {
    term = text;
    options[3] = true;
    options[4] = false;
  }
  void setSetMode(const QStringList& entries) {
    sets = entries;
    options[3] = false;
    options[4] = true;
  }
  void setMatchCase(bool matchCase) {
    options[1] = matchCase;
    options[2] = !matchCase;
  }
  QStringList messages() const { return transcript.filter(QStringLiteral("message ")); }

  QString startCaption() const override { return caption; }
  void setStartCaption(const QString& text) override {
    caption = text;
    transcript << u"caption " + text;
  }
  void setProgressValue(double percent) override {
    transcript << u"value " + QString::number(percent, 'f', 2);
  }
  void setProgressText(const QString& text) override { transcript << u"text " + text; }
  void setPointer(Pointer pointer) override { transcript << u"pointer " + QString::number(int(pointer)); }
  void processPendingEvents() override {
    transcript << QStringLiteral("events");
    if (onYield) onYield(++yields_);
  }
  void showMessage(const QString& text) override { transcript << u"message " + text; }
  void showErrorReport(const ErrorReport& report) override {
    reports.push_back(report);
    transcript << u"report " + QString::number(report.line);
  }
  void clearResults() override {
    rows.clear();
    committedRows_ = 0;
    transcript << QStringLiteral("clear");
  }
  void appendRow(const QString& file, const ChunkView& chunk, const SnippetRef& snippet) override {
    // Appends leave no transcript line; only commit and discard show in it.
    rows.push_back({file, RenderSnippet(chunk, snippet)});
  }
  void commitRows() override {
    committedRows_ = rows.size();
    transcript << QStringLiteral("commit");
  }
  void discardRows() override {
    // With 3 rows committed and 2 more appended, a discard resizes back to 3.
    rows.resize(committedRows_);
    transcript << QStringLiteral("discard");
  }
  int fileCount() const override { return int(files.size()); }
  // File positions start at 1, while set entries are read from index 0.
  QString fileEntry(int position) const override { return files.at(position - 1); }
  QString termText() const override { return term; }
  int setCount() const override { return int(sets.size()); }
  QString setEntry(int index) const override { return sets.at(index); }
  bool optionValue(int option) const override { return options[option]; }

 private:
  int yields_ = 0;
  std::size_t committedRows_ = 0;
};

}  // namespace ferrowend::testing
