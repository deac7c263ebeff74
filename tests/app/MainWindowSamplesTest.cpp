/*
 * Checks what the samples button and the first start do with a Samples folder inside the program
 * folder, using the fixture's fake settings, prompts, launcher and error reports. SetUp writes two
 * pages into that folder before any test calls start(), so the window finds them when it is built.
 * The list of samples is kept scrambled under the "Snapshot" setting with SampleKey, and
 * storedList() turns it back into text so tests can compare it. The expected order is price-list
 * then timetable, with paths joined by '|'.
 */
#include "MainWindowFixture.h"
#include "platform/Failure.h"
#include "samples/SampleFiles.h"
#include "samples/SampleScrambling.h"

#include <QTest>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

class MainWindowSamplesTest : public testing::MainWindowFixture {
 protected:
  QString pageA, pageB;

  void SetUp() override {
    pageA = files.write(u"Samples/price-list.html"_s, "<table><tr><td>1</td></tr></table>");
    pageB = files.write(u"Samples/timetable.html"_s, "<table></table>");
  }
  void press() { QTest::mouseClick(ui().loadSamples, Qt::LeftButton); }
  QString storedList() const {
    return UnscrambleText(settings.values.value(u"Snapshot"_s), QString::fromUtf16(SampleKey));
  }
};

TEST_F(MainWindowSamplesTest, FirstStartStoresTheSampleListOfTheProgramFolder) {
  start(files.root());
  EXPECT_EQ(storedList(), pageA + u'|' + pageB);
  EXPECT_TRUE(errors.reports.empty());
}

TEST_F(MainWindowSamplesTest, AStoredListIsKeptAsItIs) {
  // A list already stored before start() must not be rewritten, so no "Snapshot=" write appears.
  // The button then loads only pageB, from the stored list and not from the folder.
  settings.values.insert(u"Snapshot"_s, ScrambleText(pageB, QString::fromUtf16(SampleKey)));
  start(files.root());
  EXPECT_TRUE(settings.writes.filter(u"Snapshot="_s).isEmpty());
  press();
  EXPECT_EQ(form->fileList().entries(), QStringList{pageB});
}

TEST_F(MainWindowSamplesTest, TheButtonAddsEachSampleOnceAsksEveryTimeAndSetsTheExampleTerm) {
  // Option3 False with Option4 True selects term-set mode at start. Pressing twice shows that
  // entries are not duplicated and that the question is asked on every press. With no yes answers
  // queued, the launcher stays unused.
  settings.values = {{u"Option3"_s, u"False"_s}, {u"Option4"_s, u"True"_s}};
  start(files.root());
  ASSERT_TRUE(ui().searchForMultiple->isChecked());
  press();
  press();
  EXPECT_EQ(form->fileList().entries(), (QStringList{pageA, pageB}));
  EXPECT_EQ(prompts.asked, QStringList(2, QString::fromUtf16(SampleFolderQuestion)));
  EXPECT_TRUE(launcher.opened.isEmpty());
  EXPECT_EQ(ui().termBox->text(), u"table"_s);
  EXPECT_TRUE(ui().searchForThis->isChecked());
  EXPECT_EQ(settings.values.value(u"Text1"_s), u"table"_s);
  EXPECT_EQ(settings.values.value(u"Option3"_s), u"True"_s);
  EXPECT_EQ(settings.values.value(u"Option4"_s), u"False"_s);
  EXPECT_TRUE(errors.reports.empty());
}

// The term box announces no change when it already holds "table", so term-set mode stayed selected.
TEST_F(MainWindowSamplesTest, RegressionTermAlreadyTableStillSelectsSingleTermMode) {
  settings.values = {{u"Text1"_s, u"table"_s}, {u"Option3"_s, u"False"_s}, {u"Option4"_s, u"True"_s}};
  start(files.root());
  ASSERT_TRUE(ui().searchForMultiple->isChecked());
  press();
  EXPECT_TRUE(ui().searchForThis->isChecked());
  EXPECT_EQ(settings.values.value(u"Option3"_s), u"True"_s);
  EXPECT_EQ(settings.values.value(u"Option4"_s), u"False"_s);
}

TEST_F(MainWindowSamplesTest, YesOpensTheSamplesFolderThroughTheLauncher) {
  start(files.root());
  prompts.yesNoAnswers = {true};
  press();
  EXPECT_EQ(launcher.opened, QList<QUrl>{QUrl::fromLocalFile(files.root() + u"/Samples/"_s)});
}

TEST_F(MainWindowSamplesTest, AFailedLoadIsReportedAndTheTermIsStillSet) {
  start(files.root());
  prompts.yesNoAnswers = {true};
  launcher.onOpen = [](const QUrl&) { throw Failure(u"no file manager"_s); };
  press();
  ASSERT_EQ(errors.reports.size(), 1u);
  EXPECT_EQ(errors.reports[0].location, u"in FerrowendApp2021/08/31.Form1.PushButton10_Click "_s);
  EXPECT_EQ(errors.reports[0].line, 100);
  EXPECT_EQ(form->fileList().count(), 2);
  EXPECT_EQ(ui().termBox->text(), u"table"_s);
}

TEST_F(MainWindowSamplesTest, NoSamplesFolderAddsNothingButStillAsksAndSetsTheTerm) {
  // This program folder has no Samples folder, so nothing is added, but the question and the term
  // still follow.
  start(files.path(u"elsewhere"_s));
  press();
  EXPECT_EQ(form->fileList().count(), 0);
  EXPECT_EQ(prompts.asked.size(), 1);
  EXPECT_EQ(ui().termBox->text(), u"table"_s);
}

}  // namespace
}  // namespace ferrowend
