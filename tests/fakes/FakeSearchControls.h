#pragma once

#include "app/SearchControls.h"
#include "app/StartStopProcedure.h"

#include <QStringList>

#include <functional>
#include <map>

namespace ferrowend::testing {

// A front end that keeps the Start/Stop procedure's operations as a transcript and lets a test act during the
// run's yield (as a user's click would).
class FakeSearchControls : public SearchControls {
 public:
  QStringList transcript;
  std::vector<ErrorReport> reports;
  QStringList files;
  QString term;
  QStringList sets;
  // Design state: ignore case, search for this.
  std::map<SearchOption, bool> options{{SearchOption::MatchCase, false},
                                       {SearchOption::IgnoreCase, true},
                                       {SearchOption::SearchForThis, true},
                                       {SearchOption::SearchForMultiple, false}};
  QString caption = QString::fromUtf16(StartSearchingCaption);
  std::function<void(int yieldNumber)> onYield;
  // Called each time the run serves the front end while it waits for a file read on another thread;
  // kept out of the transcript, since how often depends on the threads' speed.
  std::function<void()> onWait;

  void setSingleTerm(const QString& text) {
    term = text;
    options[SearchOption::SearchForThis] = true;
    options[SearchOption::SearchForMultiple] = false;
  }
  void setSetMode(const QStringList& entries) {
    sets = entries;
    options[SearchOption::SearchForThis] = false;
    options[SearchOption::SearchForMultiple] = true;
  }
  // One term, searched alone or as the only entry of the term sets.
  void setOneTerm(const QString& text, bool asSet) { asSet ? setSetMode({text}) : setSingleTerm(text); }
  void setMatchCase(bool matchCase) {
    options[SearchOption::MatchCase] = matchCase;
    options[SearchOption::IgnoreCase] = !matchCase;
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
  void serveWhileWaiting() override {
    if (onWait) onWait();
  }
  void showMessage(const QString& text) override { transcript << u"message " + text; }
  void showErrorReport(const ErrorReport& report) override {
    reports.push_back(report);
    transcript << u"report " + QString::number(report.line);
  }
  int fileCount() const override { return int(files.size()); }
  QString fileEntry(int position) const override { return files.at(position - 1); }
  QString termText() const override { return term; }
  int setCount() const override { return int(sets.size()); }
  QString setEntry(int index) const override { return sets.at(index); }
  bool optionValue(SearchOption option) const override { return options.at(option); }

 private:
  int yields_ = 0;
};

}  // namespace ferrowend::testing
