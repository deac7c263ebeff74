/*
 * Exercises BuildSampleList and LoadSampleFiles together. Building lists the files directly in the
 * program's Samples folder and stores their full paths, scrambled, under the Snapshot setting.
 * Loading reads that value back, appends each listed file that still exists and is not listed
 * already, and asks the sample-folder question every time. The fixture wires a fake settings
 * store, the POSIX file system, fake prompts and a recording launcher into SampleServices over a
 * temporary program folder, so tests that expect entries build before they load.
 */
#include "TempFiles.h"
#include "fakes/FakeServices.h"
#include "platform/PosixFileSystem.h"
#include "platform/QtSettingsStore.h"
#include "platform/ReportingLaunches.h"
#include "samples/SampleFiles.h"
#include "samples/SampleScrambling.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

class SampleFilesTest : public ::testing::Test {
 protected:
  testing::FakeSettingsStore settings;
  // Points at the fake by default; a test may point it at another store, and services() follows
  // it.
  SettingsStore* store = &settings;
  PosixFileSystem fileSystem;
  testing::FakePrompts prompts;
  testing::RecordingLauncher launcher;
  testing::TempFiles program;
  FileListModel list;

  // Built fresh on each call, so it always carries the current store; the last member is left
  // default.
  SampleServices services() { return {*store, fileSystem, prompts, launcher, program.root(), {}}; }
  // Every sample holds the same small table, and the returned path is the one the build is
  // expected to store.
  QString sample(const QString& name) { return program.write(u"Samples/"_s + name, "<table></table>"); }
  QString storedPlainList() {
    // Turns the stored Snapshot value back into the plain bar-joined list, using the key the code
    // under test scrambles with.
    return UnscrambleText(store->read(u"Snapshot"_s, QString()), QString::fromUtf16(SampleKey));
  }
};

TEST_F(SampleFilesTest, BuildStoresTheFullPathsOfTheFolderFilesJoinedByOneBarEach) {
  const QString b = sample(u"b.html"_s);
  const QString a = sample(u"A.html"_s);
  const QString hidden = sample(u".notes"_s);
  program.write(u"Samples/pictures/c.html"_s, "subfolders are not samples");
  BuildSampleList(services());
  // Order follows code points: '.' (46) before 'A' (65) before 'b' (98), so case is not ignored.
  // The hidden file counts while the subfolder's file does not.
  EXPECT_EQ(storedPlainList(), QStringList({hidden, a, b}).join(u'|'));
  EXPECT_EQ(storedPlainList().count(u'|'), 2);
  // Stored scrambled, not as plain text.
  EXPECT_FALSE(settings.values.value(u"Snapshot"_s).contains(u"Samples"_s));
}

TEST_F(SampleFilesTest, BuildWithoutASamplesFolderOrWithAnEmptyOneStoresAnEmptyValue) {
  BuildSampleList(services());
  // The fake records each write as key=value. A missing folder and an empty one both still write,
  // with an empty value.
  EXPECT_EQ(settings.writes, QStringList{u"Snapshot="_s});
  QDir().mkpath(program.path(u"Samples"_s));
  BuildSampleList(services());
  EXPECT_EQ(settings.writes, (QStringList{u"Snapshot="_s, u"Snapshot="_s}));
}

TEST_F(SampleFilesTest, LoadingTwiceAddsEachSampleOnceAndAsksEachTime) {
  const QString a = sample(u"a.html"_s);
  const QString b = sample(u"b.html"_s);
  BuildSampleList(services());
  LoadSampleFiles(services(), list);
  LoadSampleFiles(services(), list);
  // The second load finds both paths listed and adds nothing, yet the question is asked again.
  // With no answer queued, the launcher stays unused.
  EXPECT_EQ(list.entries(), (QStringList{a, b}));
  EXPECT_EQ(prompts.asked, QStringList(2, QString::fromUtf16(SampleFolderQuestion)));
  EXPECT_TRUE(launcher.opened.isEmpty());
}

TEST_F(SampleFilesTest, AFileListedBeforeIsNotAddedAgainButTheOthersAre) {
  const QString a = sample(u"a.html"_s);
  const QString b = sample(u"b.html"_s);
  BuildSampleList(services());
  list.append(b);
  LoadSampleFiles(services(), list);
  // The entry already present keeps its place, and the new one goes after it.
  EXPECT_EQ(list.entries(), (QStringList{b, a}));
}

TEST_F(SampleFilesTest, ASampleRemovedAfterTheListWasStoredIsSkipped) {
  const QString a = sample(u"a.html"_s);
  const QString b = sample(u"b.html"_s);
  const QString c = sample(u"c.html"_s);
  BuildSampleList(services());
  ASSERT_TRUE(QFile::remove(b));
  LoadSampleFiles(services(), list);
  // b is deleted between storing and loading, so only a and c are added.
  EXPECT_EQ(list.entries(), (QStringList{a, c}));
}

TEST_F(SampleFilesTest, NoStoredListAddsNothingButStillAsks) {
  sample(u"a.html"_s);
  LoadSampleFiles(services(), list);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(prompts.asked.size(), 1);
}

TEST_F(SampleFilesTest, YesOpensTheSamplesFolderThroughTheLauncher) {
  sample(u"a.html"_s);
  BuildSampleList(services());
  prompts.yesNoAnswers = {true};
  LoadSampleFiles(services(), list);
  ASSERT_EQ(launcher.opened.size(), 1);
  // The folder URL is the program root plus "/Samples/", trailing slash included, and the samples
  // are still added.
  EXPECT_EQ(launcher.opened[0], QUrl::fromLocalFile(program.root() + u"/Samples/"_s));
  EXPECT_EQ(list.count(), 1);
}

TEST_F(SampleFilesTest, YesWithNothingToOpenTheFolderReportsItAndTheSamplesStayLoaded) {
  const QString a = sample(u"a.html"_s);
  BuildSampleList(services());
  prompts.yesNoAnswers = {true};
  launcher.failure = u"no file manager"_s;
  testing::RecordingMessages messages;
  // Wraps the recording launcher so that its failure reaches messages as text.
  ReportingLauncher reporting(launcher, messages);
  LoadSampleFiles({*store, fileSystem, prompts, reporting, program.root(), {}}, list);
  EXPECT_EQ(list.entries(), QStringList{a});
  // NoApplicationMessage is filled with the folder path, then the launcher's failure text.
  EXPECT_EQ(messages.shown, QStringList{QString::fromUtf16(NoApplicationMessage)
                                            .arg(program.root() + u"/Samples/"_s, u"no file manager"_s)});
}

// A "|" in a sample's name, or in the program folder, cut the path there and the sample was lost.
TEST_F(SampleFilesTest, SamplePathsHoldingABarAreAllAdded) {
  testing::TempFiles barred;
  // A separate temporary root, so the program folder itself holds a bar.
  const QString folder = barred.path(u"pro|gram"_s);
  QDir().mkpath(folder + u"/Samples"_s);
  const SampleServices inBarredFolder{*store, fileSystem, prompts, launcher, folder, {}};
  const QString a = barred.write(u"pro|gram/Samples/a.html"_s, "<table></table>");
  const QString ab = barred.write(u"pro|gram/Samples/a|b.html"_s, "<table></table>");
  BuildSampleList(inBarredFolder);
  LoadSampleFiles(inBarredFolder, list);
  EXPECT_EQ(list.entries(), (QStringList{a, ab}));
}

// A sample path outside Windows-1252 lost its letters when each character was taken as a code-page code.
TEST_F(SampleFilesTest, RegressionNonAsciiSamplePathSurvivesTheRealSettingsFile) {
  // A real settings file in its own temporary directory. store is switched before services() is
  // first called, so build and load both use it.
  QTemporaryDir config;
  QtSettingsStore real(config.filePath(u"Parvolen.conf"_s));
  store = &real;
  const QString zurich = sample(u"Fahrplan Z\u00fcrich \u2192 \u6771\u4eac.html"_s);
  const QString plain = sample(u"plain.html"_s);
  BuildSampleList(services());
  LoadSampleFiles(services(), list);
  // "Fahrplan..." comes first because 'F' sorts before 'p'.
  EXPECT_EQ(list.entries(), (QStringList{zurich, plain}));
}

}  // namespace
}  // namespace ferrowend
