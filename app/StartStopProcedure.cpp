#include "app/StartStopProcedure.h"

#include "platform/ErrorTrap.h"
#include "search/FileName.h"
#include "search/TermListFile.h"

#include <optional>
#include <utility>

namespace ferrowend {
namespace {

using Line = PushButton7_ClickLine;

QString text(const char16_t* literal) {
  return QString::fromUtf16(literal);
}

}  // namespace

// The mode, the case and the terms as read for one file, and the lines of its search block.
struct StartStopProcedure::FileQuery {
  SearchQuery query;
  // Every part was read: the files after it are searched for the same ahead.
  bool complete = false;
  SearchBlockLines lines = BlockLines(false);
};

// A failure while the file is searched is reported at the statement of the search block that failed.
class StartStopProcedure::Host : public SearchHost {
 public:
  Host(StartStopProcedure& procedure, ErrorTrap& trap, const FileQuery& file)
      : procedure_(procedure), trap_(trap), file_(file) {}

  void guard(SearchStage stage, SearchStep step) override { trap_.line(lineOf(stage), step); }
  void serveWhileWaiting() override { procedure_.controls_.serveWhileWaiting(); }
  bool stopRequested() const override { return procedure_.stopRequested_; }

 private:
  Line lineOf(SearchStage stage) const {
    switch (stage) {
      case SearchStage::Reading:
        return Line::ReadFile;
      case SearchStage::Matching:
        return file_.query.ignoreCase ? file_.lines.ignoreCaseSearch : file_.lines.exactSearch;
      case SearchStage::AddingRow:
        break;
    }
    return file_.lines.appendRow;
  }

  StartStopProcedure& procedure_;
  ErrorTrap& trap_;
  const FileQuery& file_;
};

void StartStopProcedure::PushButton7_Click() {
  ErrorTrap trap(FormLocation("PushButton7_Click"), controls_);
  trap.line(Line::ClearStopRequest, [&] { stopRequested_ = false; });
  if (trap.test(Line::TestRunGoing, [&] { return controls_.startCaption() == text(StopSearchingCaption); })) {
    requestStop(trap);
    return;
  }
  if (trap.test(Line::TestBlankTerm, [&] {
        return controls_.optionValue(SearchOption::SearchForThis) &&
               TrimSpaces(controls_.termText()).isEmpty();
      })) {
    trap.line(Line::WarnBlankTerm, [&] { controls_.showMessage(text(BlankTermMessage)); });
    return;
  }
  if (trap.test(Line::TestNoFiles, [&] { return controls_.fileCount() == 0; })) {
    trap.line(Line::WarnNoFiles, [&] { controls_.showMessage(text(NoFilesMessage)); });
    trap.line(Line::StartCaption, [&] { controls_.setStartCaption(text(StartSearchingCaption)); });
    return;
  }
  trap.line(Line::ShowStopCaption, [&] { controls_.setStartCaption(text(StopSearchingCaption)); });
  trap.line(Line::RunPointer, [&] { controls_.setPointer(Pointer::Busy); });
  trap.line(Line::ClearRows, [&] { rows_.clear(); });
  int count = 0;
  trap.line(Line::CountFiles, [&] { count = controls_.fileCount(); });
  {
    // Local to this press: a press made during a yield never shares the work ahead of the run it stops.
    SearchSession session(rows_, controls_, count, open_, threads_);
    for (int i = 1; i <= count; ++i) {
      if (trap.test(Line::TestStopRequest, [&] { return stopRequested_; })) break;
      QString path;
      bool hasPath = false;
      trap.line(Line::BeginFile, [&] {
        if (i <= controls_.fileCount()) {
          path = controls_.fileEntry(i);
          hasPath = true;
        }
      });
      // A position that no longer exists (entries removed during the run) is skipped.
      if (!hasPath) {
        session.skip(i);
        continue;
      }
      trap.line(Line::FileProgressValue,
                [&] { controls_.setProgressValue(static_cast<double>(i) / controls_.fileCount() * 100.0); });
      trap.line(Line::FileProgressText,
                [&] { controls_.setProgressText(u"Processing: " + GetFileNameFromPath(path)); });
      trap.line(Line::ServeWindow, [&] { controls_.processPendingEvents(); });
      trap.line(Line::FilePointer, [&] { controls_.setPointer(Pointer::Busy); });
      searchFile(trap, session, i, path);
    }
  }

  trap.line(Line::ResetPointer, [&] { controls_.setPointer(Pointer::Default); });
  trap.line(Line::ResetProgressValue, [&] { controls_.setProgressValue(0); });
  trap.line(Line::ResetProgressText, [&] { controls_.setProgressText(text(IdleProgressText)); });
  if (trap.test(Line::SayDone, [&] { return !stopRequested_; })) {
    trap.line(Line::SayDone, [&] { controls_.showMessage(text(DoneMessage)); });
  }
  trap.line(Line::StartCaption, [&] { controls_.setStartCaption(text(StartSearchingCaption)); });
}

void StartStopProcedure::requestStop(ErrorTrap& trap) {
  trap.line(Line::RequestStop, [&] { stopRequested_ = true; });
  trap.line(Line::StopPointer, [&] { controls_.setPointer(Pointer::Default); });
  trap.line(Line::StopProgressValue, [&] { controls_.setProgressValue(0); });
  trap.line(Line::StopProgressText, [&] { controls_.setProgressText(text(IdleProgressText)); });
  trap.line(Line::StopCaption, [&] { controls_.setStartCaption(text(StartSearchingCaption)); });
}

// With neither mode the file is read whole and nothing is searched, as a set without entries.
StartStopProcedure::FileQuery StartStopProcedure::readQuery(ErrorTrap& trap) {
  FileQuery file;
  std::optional<bool> setMode;
  std::optional<bool> ignoreCase;
  const auto readCase = [&] {
    trap.line(file.lines.readCase, [&] { ignoreCase = controls_.optionValue(SearchOption::IgnoreCase); });
  };
  if (trap.test(Line::TestSearchForThis,
                [&] { return controls_.optionValue(SearchOption::SearchForThis); })) {
    setMode = false;
    QString term;
    trap.line(Line::ReadTerm, [&] { term = controls_.termText(); });
    file.query.terms = {term};
    readCase();
  } else if (trap.test(Line::TestSearchForMultiple,
                       [&] { return controls_.optionValue(SearchOption::SearchForMultiple); })) {
    setMode = true;
    file.lines = BlockLines(true);
    int entries = 0;
    trap.line(Line::CountSetEntries, [&] { entries = controls_.setCount(); });
    for (int k = 0; k < entries; ++k) {
      QString term;
      trap.line(Line::ReadSetEntry, [&] { term = controls_.setEntry(k); });
      file.query.terms.append(term);
      readCase();
    }
  }
  file.query.setMode = setMode.value_or(true);
  file.query.ignoreCase = ignoreCase.value_or(false);
  file.complete = setMode && (file.query.terms.isEmpty() || ignoreCase);
  return file;
}

void StartStopProcedure::searchFile(ErrorTrap& trap, SearchSession& session, int position,
                                    const QString& path) {
  const FileQuery file = readQuery(trap);
  // Begun after the yield, so that rows cleared there stay cleared and this file's rows come after.
  trap.line(Line::ReadFile, [&] { rows_.beginFile(position, path); });
  Host host(*this, trap, file);
  const FileOutcome outcome = session.search(position, path, file.query, file.complete, host);
  if (outcome.kind == FileOutcome::Kind::Unreadable) {
    // A file read part-way is a file that cannot be read: the session took its rows back.
    trap.line(Line::ReadFile, [&] { std::rethrow_exception(outcome.failure); });
    return;
  }
  trap.line(Line::CommitFile, [&] { rows_.commit(); });
}

}  // namespace ferrowend
