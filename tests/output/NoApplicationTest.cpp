#include "TempFiles.h"
#include "fakes/FakeServices.h"
#include "platform/GioEditor.h"
#include "platform/QtLauncher.h"
#include "platform/ReportingLaunches.h"

#include <QDir>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::RecordingMessages;
using testing::TempFiles;

// A desktop with no application at all: every folder GIO looks in for desktop entries and defaults is
// empty. Set before GIO first reads them, in a test process of its own.
class NoApplication : public ::testing::Test {
 protected:
  TempFiles desktop;
  RecordingMessages messages;

  void SetUp() override {
    for (const char* name :
         {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
      QDir().mkpath(desktop.path(QString::fromLatin1(name)));
      qputenv(name, desktop.path(QString::fromLatin1(name)).toUtf8());
    }
  }
  // The one message shown names the path and GIO's reason, which the launch hands on as well.
  void expectReported(const LaunchFailure& failure, const QString& path) {
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_EQ(messages.shown, QStringList{QString::fromUtf16(NoApplicationMessage).arg(path, *failure)});
  }
};

TEST_F(NoApplication, AFileIsReportedNotSwallowed) {
  const QString file = desktop.write(u"notes/read me.txt"_s, "text");
  GioEditor editor;
  ReportingEditor reporting(editor, messages);
  expectReported(reporting.open(file), file);
}

TEST_F(NoApplication, AFolderIsReportedNotSwallowed) {
  const QString folder = desktop.path(u"Samples"_s);
  QDir().mkpath(folder);
  QtLauncher launcher;
  ReportingLauncher reporting(launcher, messages);
  expectReported(reporting.openUrl(QUrl::fromLocalFile(folder + u'/')), folder + u'/');
}

}  // namespace
}  // namespace ferrowend
