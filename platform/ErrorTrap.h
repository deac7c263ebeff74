#pragma once

#include "platform/ErrorReport.h"

#include <QString>

#include <utility>

namespace ferrowend {

// The trap of one run of a trapped procedure. Each numbered statement runs through line() or test(); a
// failure in it is reported with the statement's number and the procedure goes on with its next
// statement. The trap stays armed, so one run can report several failures.
class ErrorTrap {
 public:
  ErrorTrap(QString location, ErrorReporter& reporter)
      : location_(std::move(location)), reporter_(reporter) {}

  template <class Statement>
  void line(int number, Statement&& statement) {
    try {
      std::forward<Statement>(statement)();
    } catch (...) {
      reportCurrentFailure(number);
    }
  }

  // The test of a conditional: a failing test resumes with the statements the conditional governs.
  template <class Test>
  bool test(int number, Test&& condition) {
    try {
      return std::forward<Test>(condition)();
    } catch (...) {
      reportCurrentFailure(number);
      return true;
    }
  }

 private:
  void reportCurrentFailure(int number);

  QString location_;
  ErrorReporter& reporter_;
};

}  // namespace ferrowend
