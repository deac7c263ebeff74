/*
 * Checks that ReportingLauncher and ReportingEditor pass each open to the wrapped fake once,
 * return its failure unchanged, and show a message only when there is one. The message quotes the
 * path, then two carriage returns, then the reason, which may be empty. Each case of the table
 * runs through both wrappers.
 */
#include "fakes/FakeDesktop.h"
#include "fakes/FakeServices.h"
#include "platform/ReportingLaunches.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::RecordingEditor;
using testing::RecordingLauncher;
using testing::RecordingMessages;

// failure is what the fake reports; std::nullopt means the start worked and no message is shown.
struct LaunchCase {
  const char* name;
  QString path;
  LaunchFailure failure;
  QStringList shown;
};

class ReportedLaunch : public ::testing::TestWithParam<LaunchCase> {};

// The percent signs in the third path must reach the message as they stand, not be read as
// placeholders.
const LaunchCase LaunchCases[] = {
    {"StartedSaysNothing", u"/opt/app/Samples/"_s, std::nullopt, {}},
    {"NoApplicationNamesThePathAndGiosReason",
     u"/opt/app/Samples/"_s,
     u"Failed to find default application for content type \u2018inode/directory\u2019"_s,
     {u"No application could open \"/opt/app/Samples/\".\r\rFailed to find default application for content "
      u"type \u2018inode/directory\u2019"_s}},
    {"PercentSignsInThePathAreKept",
     u"/a/100%1 %2.txt"_s,
     u"Failed to execute child process \u201cedit\u201d (No such file or directory)"_s,
     {u"No application could open \"/a/100%1 %2.txt\".\r\rFailed to execute child process \u201cedit\u201d "
      u"(No "
      u"such file or directory)"_s}},
    {"AFailureWithoutReasonIsStillTold",
     u"/b.txt"_s,
     QString(),
     {u"No application could open \"/b.txt\".\r\r"_s}},
};

// The folder reaches the launcher as a local-file URL.
TEST_P(ReportedLaunch, FolderThroughTheLauncher) {
  RecordingLauncher launcher;
  launcher.failure = GetParam().failure;
  RecordingMessages messages;
  ReportingLauncher reporting(launcher, messages);
  // The result is the fake's failure as it was set.
  EXPECT_EQ(reporting.openUrl(QUrl::fromLocalFile(GetParam().path)), GetParam().failure);
  EXPECT_EQ(launcher.opened, QList<QUrl>{QUrl::fromLocalFile(GetParam().path)});
  EXPECT_EQ(messages.shown, GetParam().shown);
}

// The editor gets the path as text, not as a URL.
TEST_P(ReportedLaunch, FileThroughTheEditor) {
  RecordingEditor editor;
  editor.failure = GetParam().failure;
  RecordingMessages messages;
  ReportingEditor reporting(editor, messages);
  EXPECT_EQ(reporting.open(GetParam().path), GetParam().failure);
  EXPECT_EQ(editor.opened, QStringList{GetParam().path});
  EXPECT_EQ(messages.shown, GetParam().shown);
}

// Each instance is named after its name field.
INSTANTIATE_TEST_SUITE_P(Table, ReportedLaunch, ::testing::ValuesIn(LaunchCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ferrowend
