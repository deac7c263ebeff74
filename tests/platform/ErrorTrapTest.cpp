/*
 * Checks how failures are reported and trapped. ErrorReport::text joins a description, a location
 * and a line into the message shown, and the location helpers build the "in ... " prefixes. An
 * ErrorTrap runs each labelled statement, hands any exception to its reporter with that label's
 * number, and carries on. The exception is a failure whose number was registered to end the
 * procedure. RecordingReporter keeps the reports so each test can inspect them.
 */
#include "platform/ErrorTrap.h"

#include "platform/DesignedNames.h"
#include "platform/Failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace ferrowend {
namespace {

// Labels of a procedure under test, numbered as its reports give them.
enum class Line : int {};

// Stores each report instead of showing it.
class RecordingReporter : public ErrorReporter {
 public:
  void showErrorReport(const ErrorReport& report) override { reports.push_back(report); }
  std::vector<ErrorReport> reports;
};

// The text is the description, CR LF, the location, "at line" and the number, then CR CR and a
// request to send a screenshot.
TEST(ErrorReport, TextJoinsDescriptionLocationLineAndRequest) {
  const ErrorReport report{QStringLiteral("Permission denied"), WindowLocation(designed::LoadSamples), 102};
  EXPECT_EQ(
      report.text(),
      QStringLiteral("Permission denied\r\nin FerrowendApp2021/08/31.Form1.PushButton10_Click at line 102"
                     "\r\rPlease email screenshot of this message to support@parvolen.example"));
}

TEST(ErrorReport, LocationTexts) {
  EXPECT_EQ(WindowLocation(designed::StartUp), QStringLiteral("in FerrowendApp2021/08/31.Form1.Form_Load "));
  EXPECT_EQ(FolderLocation(designed::FolderListing),
            QStringLiteral("in TavrelTitle2021/08/31.AddFolder.GetSubDirectories2016 "));
}

TEST(ErrorTrap, ReportsEachFailureWithItsLineAndResumesWithTheNextStatement) {
  RecordingReporter reporter;
  ErrorTrap trap(WindowLocation(designed::StartStop), reporter);
  std::vector<int> ran;
  trap.line(Line{100}, [&] { ran.push_back(100); });
  trap.line(Line{102}, [&] { throw Failure(QStringLiteral("first"), 53); });
  trap.line(Line{104}, [&] { ran.push_back(104); });
  // Exceptions other than Failure are trapped too, with what() as the description.
  trap.line(Line{106}, [&] { throw std::runtime_error("second"); });
  trap.line(Line{108}, [&] { ran.push_back(108); });

  EXPECT_EQ(ran, (std::vector<int>{100, 104, 108}));
  ASSERT_EQ(reporter.reports.size(), 2u);
  EXPECT_EQ(reporter.reports[0],
            (ErrorReport{QStringLiteral("first"), WindowLocation(designed::StartStop), 102}));
  EXPECT_EQ(reporter.reports[1].description, QStringLiteral("second"));
  EXPECT_EQ(reporter.reports[1].line, 106);
}

TEST(ErrorTrap, FailingTestOfAConditionalEntersWhatItGoverns) {
  RecordingReporter reporter;
  ErrorTrap trap(WindowLocation(designed::StartUp), reporter);
  // A throwing condition is reported and counts as true, so the governed statements run; a plain
  // false is no failure and makes no report.
  EXPECT_TRUE(trap.test(Line{110}, []() -> bool { throw Failure(QStringLiteral("bad")); }));
  EXPECT_FALSE(trap.test(Line{112}, [] { return false; }));
  ASSERT_EQ(reporter.reports.size(), 1u);
  EXPECT_EQ(reporter.reports[0].line, 110);
}

TEST(ErrorTrap, FailureWithTheEndingNumberRunsItsActionAndEndsTheProcedure) {
  RecordingReporter reporter;
  ErrorTrap trap(WindowLocation(designed::AddFiles), reporter);
  int endings = 0;
  trap.endOnFailureNumber(20476, [&] { ++endings; });
  trap.line(Line{100}, [&] { throw Failure(QStringLiteral("other"), 53); });
  // Only this number ends the procedure. Its action runs once and it is not reported; every later
  // line is skipped, and each later test returns false even for a true condition.
  trap.line(Line{102}, [&] { throw Failure(QStringLiteral("too many"), 20476); });
  bool ranAfter = false;
  trap.line(Line{104}, [&] { ranAfter = true; });
  EXPECT_FALSE(trap.test(Line{106}, [] { return true; }));
  EXPECT_EQ(endings, 1);
  EXPECT_FALSE(ranAfter);
  EXPECT_TRUE(trap.ended());
  ASSERT_EQ(reporter.reports.size(), 1u);
  EXPECT_EQ(reporter.reports[0].line, 100);
}

TEST(Failure, PlatformNumbersForPermissionAndMissingPaths) {
  EXPECT_EQ(Failure::fromErrno(EACCES).number(), 70);
  EXPECT_EQ(Failure::fromErrno(EPERM).number(), 70);
  EXPECT_EQ(Failure::fromErrno(ENOENT).number(), 76);
  EXPECT_EQ(Failure::fromErrno(ENOTDIR).number(), 76);
  EXPECT_FALSE(Failure::fromErrno(EISDIR).number().has_value());
  EXPECT_EQ(Failure::fromErrno(ENOENT).description(), QStringLiteral("No such file or directory"));
}

}  // namespace
}  // namespace ferrowend
