/*
 * Tests that drive the main window through the shared fixture. Each test fills the fake settings
 * store's values and calls start() to build the window from them. It then checks the controls, the
 * settings writes recorded as "Key=value" strings, and the error reports the fake collects.
 * Clearing settings.writes after start() means an expectation counts only what the action under
 * test stored. As the click tests show, Option1 and Option2 follow the Match case / Ignore case
 * pair, and Option3 and Option4 follow the single-term / term-set pair.
 */
#include "MainWindowFixture.h"
#include "platform/DesignedNames.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QTest>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

class MainWindowStartUpTest : public testing::MainWindowFixture {};

// With an empty store the window comes up in its designed state: empty term and set boxes, Ignore
// case and single-term search selected, the designed size, column headers and widths, and exactly
// one settings write.
TEST_F(MainWindowStartUpTest, FirstStartShowsTheDesignStateAndStoresOnlyTheSampleList) {
  start();
  EXPECT_EQ(form->windowTitle(), u"Ferrowend"_s);
  EXPECT_EQ(applicationTitle, u"Ferrowend"_s);
  // A display name would be added to every title on X11 ("Application Error — Ferrowend").
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  EXPECT_TRUE(ui().termBox->text().isEmpty());
  EXPECT_EQ(ui().termSetBox->count(), 0);
  EXPECT_TRUE(ui().ignoreCase->isChecked());
  EXPECT_TRUE(ui().searchForThis->isChecked());
  EXPECT_FALSE(ui().matchCase->isChecked());
  EXPECT_FALSE(ui().searchForMultiple->isChecked());
  // No Samples folder here: the empty sample list is stored, so the next start builds it again.
  EXPECT_EQ(settings.writes, QStringList{u"Snapshot="_s});
  EXPECT_TRUE(errors.reports.empty());
  EXPECT_EQ(form->size(), QSize(1064, 400));
  EXPECT_EQ(ui().fileListView->model()->headerData(0, Qt::Horizontal).toString(), u" HTML File(s)"_s);
  EXPECT_EQ(ui().fileListView->header()->sectionSize(0), 467);
  EXPECT_EQ(ui().resultsTable->model()->headerData(0, Qt::Horizontal).toString(), u"File"_s);
  EXPECT_EQ(ui().resultsTable->model()->headerData(1, Qt::Horizontal).toString(), u"Value"_s);
  EXPECT_EQ(ui().resultsTable->header()->sectionSize(0), 233);
  EXPECT_EQ(ui().resultsTable->header()->sectionSize(1), 200);
  EXPECT_EQ(ui().startStop->text(), u"Start Searching"_s);
  EXPECT_EQ(ui().progressBar->format(), u"Progress Bar"_s);
  EXPECT_FALSE(form->windowIcon().isNull());
}

// Tests, the real-window scripts and the error reports know the controls by their designed names.
TEST_F(MainWindowStartUpTest, EachControlCarriesItsDesignedNameAndNoOtherDoes) {
  start();
  const MainWindowControls& c = ui();
  // Each row pairs a designed name with the control the fixture exposes.
  const struct {
    const DesignedName& name;
    QWidget* control;
  } cases[] = {
      {designed::AddFiles, c.addFiles},
      {designed::ClearResults, c.clearResults},
      {designed::OpenSelectedFile, c.openSelectedFile},
      {designed::SaveAsText, c.saveAsText},
      {designed::Help, c.help},
      {designed::AddFolder, c.addFolder},
      {designed::StartStop, c.startStop},
      {designed::CopyResults, c.copyResults},
      {designed::ClearFileList, c.clearFileList},
      {designed::LoadSamples, c.loadSamples},
      {designed::OpenAllFiles, c.openAllFiles},
      {designed::AddTermSet, c.addTermSet},
      {designed::ExportToSpreadsheet, c.exportToSpreadsheet},
      {designed::RemoveTermSet, c.removeTermSet},
      {designed::ClearTermSets, c.clearTermSets},
      {designed::LoadTermSets, c.loadTermSets},
      {designed::FileList, c.fileListView},
      {designed::ResultsTable, c.resultsTable},
      {designed::SearchOptionsFrame, c.searchOptionsFrame},
      {designed::CaseOptionsFrame, c.caseOptionsFrame},
      {designed::MatchCase, c.matchCase},
      {designed::IgnoreCase, c.ignoreCase},
      {designed::SearchForThis, c.searchForThis},
      {designed::SearchForMultiple, c.searchForMultiple},
      {designed::TermBox, c.termBox},
      {designed::TermSetBox, c.termSetBox},
      {designed::ProgressBar, c.progressBar},
  };
  for (const auto& entry : cases) {
    const QString name = QString::fromUtf16(entry.name.objectName);
    // findChildren searches recursively under the form by object name, so controls inside the
    // frames are found too, and a second widget carrying the same name makes the list longer and
    // fails the row.
    const QList<QWidget*> named = form->findChildren<QWidget*>(name);
    EXPECT_EQ(named, QList<QWidget*>{entry.control}) << name.toStdString();
  }
}

TEST_F(MainWindowStartUpTest, RestoresTermSetsAndOptionsInTermSetMode) {
  // FindSets holds entries joined by "::" with the separator also leading; the empty piece between
  // "red" and "green" is dropped, leaving two entries.
  settings.values = {{u"Text1"_s, u"needle"_s},  {u"FindSets"_s, u"::red::::green"_s},
                     {u"Option1"_s, u"True"_s},  {u"Option2"_s, u"False"_s},
                     {u"Option3"_s, u"False"_s}, {u"Option4"_s, u"True"_s}};
  start();
  EXPECT_EQ(ui().termBox->text(), u"needle"_s);
  ASSERT_EQ(ui().termSetBox->count(), 2);
  EXPECT_EQ(ui().termSetBox->itemText(0), u"red"_s);
  EXPECT_EQ(ui().termSetBox->itemText(1), u"green"_s);
  // Option1=True selects Match case and Option4=True selects term-set search, overriding the
  // designed defaults.
  EXPECT_TRUE(ui().matchCase->isChecked());
  EXPECT_TRUE(ui().searchForMultiple->isChecked());
  // Restoring runs the option handlers, which store the same values again.
  EXPECT_EQ(settings.values.value(u"Option1"_s), u"True"_s);
  EXPECT_EQ(settings.values.value(u"Option2"_s), u"False"_s);
  EXPECT_EQ(settings.values.value(u"Option3"_s), u"False"_s);
  EXPECT_EQ(settings.values.value(u"Option4"_s), u"True"_s);
  EXPECT_TRUE(errors.reports.empty());
}

TEST_F(MainWindowStartUpTest, NumbersAreTruthValuesAndABadValueIsReportedWhileStartUpGoesOn) {
  // "0" and "-1" are accepted as truth values, zero false and nonzero true, so only "maybe" raises
  // the single report and the remaining options are still applied.
  settings.values = {{u"Option1"_s, u"maybe"_s}, {u"Option3"_s, u"0"_s}, {u"Option4"_s, u"-1"_s}};
  start();
  ASSERT_EQ(errors.reports.size(), 1u);
  EXPECT_EQ(errors.reports[0].location, u"in FerrowendApp2021/08/31.Form1.Form_Load "_s);
  EXPECT_EQ(errors.reports[0].line, 134);
  EXPECT_EQ(errors.reports[0].description, u"Type mismatch"_s);
  // The bad Option1 leaves the case pair at its designed default, while Option4 = -1 still selects
  // term-set search.
  EXPECT_FALSE(ui().matchCase->isChecked());
  EXPECT_TRUE(ui().ignoreCase->isChecked());
  EXPECT_TRUE(ui().searchForMultiple->isChecked());
}

TEST_F(MainWindowStartUpTest, TypingWritesTheTermOnEveryKeystrokeAndSelectsSingleTermMode) {
  settings.values = {{u"Option3"_s, u"False"_s}, {u"Option4"_s, u"True"_s}};
  start();
  // Clearing the writes after start() keeps the start-up's own writes out of the expectation.
  settings.writes.clear();
  QTest::keyClicks(ui().termBox, u"table"_s);
  // filter keeps only the Text1 entries; each of the five key clicks stores the whole text so far,
  // so the store never lags a character behind.
  EXPECT_EQ(settings.writes.filter(u"Text1="_s),
            (QStringList{u"Text1=t"_s, u"Text1=ta"_s, u"Text1=tab"_s, u"Text1=tabl"_s, u"Text1=table"_s}));
  // Typing switches from the restored term-set mode back to single-term search and stores the pair
  // flipped.
  EXPECT_TRUE(ui().searchForThis->isChecked());
  EXPECT_EQ(settings.values.value(u"Option3"_s), u"True"_s);
  EXPECT_EQ(settings.values.value(u"Option4"_s), u"False"_s);
}

TEST_F(MainWindowStartUpTest, OptionClicksWriteTheirPairLowerKeyFirst) {
  start();
  settings.writes.clear();
  QTest::mouseClick(ui().matchCase, Qt::LeftButton);
  EXPECT_EQ(settings.writes, (QStringList{u"Option1=True"_s, u"Option2=False"_s}));
  settings.writes.clear();
  QTest::mouseClick(ui().searchForMultiple, Qt::LeftButton);
  EXPECT_EQ(settings.writes, (QStringList{u"Option3=False"_s, u"Option4=True"_s}));
  settings.writes.clear();
  QTest::mouseClick(ui().searchForThis, Qt::LeftButton);
  // Focusing the term-set box selects term-set search by code, even right after the user picked
  // the other option.
  form->termSetBoxFocused();
  EXPECT_TRUE(ui().searchForMultiple->isChecked());
  EXPECT_EQ(settings.writes.last(), u"Option4=True"_s);
}

// Selection changes alone used to write: a click on the option already selected stored nothing.
TEST_F(MainWindowStartUpTest, EveryOptionClickWritesItsPairAlsoWhenAlreadySelected) {
  const struct {
    const DesignedName& option;
    QStringList stored;  // before the start
    QStringList writes;
  } cases[] = {
      {designed::IgnoreCase, {}, {u"Option1=False"_s, u"Option2=True"_s}},  // already selected
      {designed::MatchCase, {}, {u"Option1=True"_s, u"Option2=False"_s}},
      {designed::SearchForThis, {}, {u"Option3=True"_s, u"Option4=False"_s}},  // already selected
      {designed::SearchForMultiple, {}, {u"Option3=False"_s, u"Option4=True"_s}},
      {designed::MatchCase, {u"Option1=True"_s, u"Option2=False"_s}, {u"Option1=True"_s, u"Option2=False"_s}},
      {designed::SearchForMultiple,
       {u"Option3=False"_s, u"Option4=True"_s},
       {u"Option3=False"_s, u"Option4=True"_s}},
  };
  // Each case restarts the window from its own stored values, so the previous case's selection
  // does not carry over.
  for (const auto& c : cases) {
    const QString name = QString::fromUtf16(c.option.objectName);
    SCOPED_TRACE(name.toStdString());
    settings.values.clear();
    for (const QString& entry : c.stored)
      settings.values.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    start();
    settings.writes.clear();
    auto* option = form->findChild<QRadioButton*>(name);
    ASSERT_NE(option, nullptr);
    QTest::mouseClick(option, Qt::LeftButton);
    EXPECT_TRUE(option->isChecked());
    EXPECT_EQ(settings.writes, c.writes);
    settings.writes.clear();
    // A click on an option that is already checked must store the same pair again.
    QTest::mouseClick(option, Qt::LeftButton);  // and once more
    EXPECT_EQ(settings.writes, c.writes);
  }
}

TEST_F(MainWindowStartUpTest, SelectingByCodeWritesOnlyWhenTheOptionWasNotSelected) {
  start();
  settings.writes.clear();
  // Typing writes only Text1 here because the option it selects is already checked.
  QTest::keyClicks(ui().termBox, u"ab"_s);  // "Search for this:" is already selected
  EXPECT_EQ(settings.writes, (QStringList{u"Text1=a"_s, u"Text1=ab"_s}));
  settings.writes.clear();
  form->termSetBoxFocused();
  // The second focus finds term-set search already selected, so the pair is stored once only.
  form->termSetBoxFocused();
  EXPECT_EQ(settings.writes, (QStringList{u"Option3=False"_s, u"Option4=True"_s}));
}

TEST_F(MainWindowStartUpTest, StoreThatCannotBeWrittenLeavesTheWindowWorking) {
  start();
  // From here every settings write fails; the typed character must still appear and no error may
  // be reported.
  settings.failWrites = true;
  QTest::keyClicks(ui().termBox, u"x"_s);
  EXPECT_EQ(ui().termBox->text(), u"x"_s);
  EXPECT_TRUE(errors.reports.empty());
}

// Fusion fills a frame's inside a shade darker (0xFCFCFC); the design's frames are white inside.
TEST_F(MainWindowStartUpTest, FramesAreWhiteInsideAndKeepTheirLine) {
  start();
  const struct {
    QGroupBox* frame;
    QPoint inside;
  } cases[] = {{ui().searchOptionsFrame, {512, 60}},
               {ui().searchOptionsFrame, {300, 117}},
               {ui().caseOptionsFrame, {400, 30}}};
  // The points are in the grabbed image's coordinates, chosen inside each frame clear of its
  // controls.
  for (const auto& c : cases) {
    const QImage image = c.frame->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(c.inside)), QColor(Qt::white)) << c.frame->objectName().toStdString();
    // The line around it is still drawn, at the frame's right edge.
    EXPECT_NE(QColor(image.pixel(image.width() - 1, c.inside.y())), QColor(Qt::white));
  }
}

// Only the draws 0.06 and 0.0699 open the page, while 0.05 below and 0.07 above do not, so as far
// as these cases reach the opening range starts at 0.06 and ends before 0.07.
TEST_F(MainWindowStartUpTest, HomePageOpensOnlyWhenTheDrawIsSeven) {
  const struct {
    double draw;
    bool opens;
  } cases[] = {{0.06, true}, {0.0699, true}, {0.05, false}, {0.07, false}, {0.0, false}, {0.999, false}};
  for (const auto& c : cases) {
    launcher.opened.clear();
    // random.value feeds the start-up draw and launcher.opened collects the URLs that would open;
    // it is cleared for each case.
    random.value = c.draw;
    start();
    EXPECT_EQ(launcher.opened.size(), c.opens ? 1 : 0) << c.draw;
    if (c.opens) {
      EXPECT_EQ(launcher.opened[0], QUrl(u"https://parvolen.example/"_s));
    }
  }
}

TEST_F(MainWindowStartUpTest, HandPointerComesFromTheProgramFolderAndABrokenFileIsReported) {
  // The program folder carries a loadable cursor file, so the hand pointer is a bitmap cursor and
  // nothing is reported.
  start(QCoreApplication::applicationDirPath());
  EXPECT_EQ(form->handPointer().shape(), Qt::BitmapCursor);
  EXPECT_TRUE(errors.reports.empty());

  // A cursor file that cannot be parsed makes start() fall back to Qt's pointing hand and report
  // one error, while start-up goes on to set the title.
  files.write(u"HAND-M.CUR"_s, "not a cursor");
  start(files.root());
  EXPECT_EQ(form->handPointer().shape(), Qt::PointingHandCursor);
  ASSERT_EQ(errors.reports.size(), 1u);
  EXPECT_EQ(errors.reports[0].line, 104);
  EXPECT_EQ(form->windowTitle(), u"Ferrowend"_s);
}

TEST_F(MainWindowStartUpTest, SkinFileGivesButtonFaceColoursAndItsStyleSheet) {
  // The skin file at x/o.cjs under the given folder supplies the form's style sheet verbatim.
  files.write(u"x/o.cjs"_s, "QPushButton { color: navy; }");
  start(files.root());
  EXPECT_EQ(form->styleSheet(), u"QPushButton { color: navy; }"_s);
  // With a skin the frames take the face colour rather than white, and the option buttons inherit
  // the form's Window colour.
  EXPECT_NE(ui().searchOptionsFrame->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(ui().matchCase->palette().color(QPalette::Window), form->palette().color(QPalette::Window));

  // Without a folder there is no skin, and the form and option buttons stay white.
  start(QString());
  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(ui().searchForThis->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(MainWindowStartUpTest, HelpShowsTheContactMessageEveryTime) {
  start();
  settings.writes.clear();
  // Two clicks show the same message twice, and help stores nothing in the settings.
  QTest::mouseClick(ui().help, Qt::LeftButton);
  QTest::mouseClick(ui().help, Qt::LeftButton);
  const QString help = u"Questions? Please contact Team Parvolen at https://parvolen.example/contact/"_s;
  EXPECT_EQ(messages.shown, (QStringList{help, help}));
  EXPECT_TRUE(settings.writes.isEmpty());
}

}  // namespace
}  // namespace ferrowend
