#pragma once

#include "platform/ErrorReport.h"

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace ferrowend {

// A procedure's line labels, one enumeration per procedure, named for what their statements do and valued
// as the procedure's reports number them.
template <class Label>
concept TrapLabel = std::is_enum_v<Label>;

// The trap of one run of a trapped procedure. Each numbered statement runs through line() or test(); a
// failure in it is reported with the statement's number and the procedure goes on with its next
// statement. The trap stays armed, so one run can report several failures.
class ErrorTrap {
 public:
  ErrorTrap(QString location, ErrorReporter& reporter)
      : location_(std::move(location)), reporter_(reporter) {}

  // A failure with this number runs `action` instead of the report and ends the procedure: every later
  // statement is skipped.
  void endOnFailureNumber(int failureNumber, std::function<void()> action) {
    endingNumber_ = failureNumber;
    endingAction_ = std::move(action);
  }
  bool ended() const { return ended_; }

  template <TrapLabel Label, class Statement>
  void line(Label label, Statement&& statement) {
    if (ended_) return;
    try {
      std::forward<Statement>(statement)();
    } catch (...) {
      reportCurrentFailure(static_cast<int>(label));
    }
  }

  // The test of a conditional: a failing test resumes with the statements the conditional governs.
  template <TrapLabel Label, class Test>
  bool test(Label label, Test&& condition) {
    if (ended_) return false;
    try {
      return std::forward<Test>(condition)();
    } catch (...) {
      reportCurrentFailure(static_cast<int>(label));
      return !ended_;
    }
  }

 private:
  void reportCurrentFailure(int number);

  QString location_;
  ErrorReporter& reporter_;
  std::optional<int> endingNumber_;
  std::function<void()> endingAction_;
  bool ended_ = false;
};

}  // namespace ferrowend
