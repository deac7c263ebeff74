/*
 * Checks what Form1 shows and stores when start() builds it from the fixture's fakes: design
 * defaults on a first start, and values restored from settings.values. It also checks the writes
 * made by typing and by option clicks. Tests fill the fakes before start(), and some call start()
 * several times, each from the fakes' current state. settings.writes records each stored
 * "key=value" in order, so tests clear it after start() to see only what an action writes.
 * Option1/Option2 and Option3/Option4 act as two pairs, and each click stores both options of its
 * pair.
 */
#include "Form1Fixture.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QTest>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

class Form1StartUpTest : public testing::Form1Fixture {};

// With empty settings there is no term and no set, Option2 and Option3 are selected, and the only
// write is the empty sample list.
TEST_F(Form1StartUpTest, FirstStartShowsTheDesignStateAndStoresOnlyTheSampleList) {
  start();
  EXPECT_EQ(form->windowTitle(), u"Ferrowend"_s);
  EXPECT_EQ(applicationTitle, u"Ferrowend"_s);
  // A display name would be added to every title on X11 ("Application Error — Ferrowend").
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  EXPECT_TRUE(ui().Text1->text().isEmpty());
  EXPECT_EQ(ui().Combo1->count(), 0);
  EXPECT_TRUE(ui().Option2->isChecked());
  EXPECT_TRUE(ui().Option3->isChecked());
  EXPECT_FALSE(ui().Option1->isChecked());
  EXPECT_FALSE(ui().Option4->isChecked());
  // No Samples folder here: the empty sample list is stored, so the next start builds it again.
  EXPECT_EQ(settings.writes, QStringList{u"Snapshot="_s});
  EXPECT_TRUE(errors.reports.empty());
  EXPECT_EQ(form->size(), QSize(1064, 400));
  EXPECT_EQ(ui().ListView1->model()->headerData(0, Qt::Horizontal).toString(), u" HTML File(s)"_s);
  EXPECT_EQ(ui().ListView1->header()->sectionSize(0), 467);
  EXPECT_EQ(ui().ListView2->model()->headerData(0, Qt::Horizontal).toString(), u"File"_s);
  EXPECT_EQ(ui().ListView2->model()->headerData(1, Qt::Horizontal).toString(), u"Value"_s);
  EXPECT_EQ(ui().ListView2->header()->sectionSize(0), 233);
  EXPECT_EQ(ui().ListView2->header()->sectionSize(1), 200);
  EXPECT_EQ(ui().button(7)->text(), u"Start Searching"_s);
  EXPECT_EQ(ui().ProgressBar1->format(), u"Progress Bar"_s);
  EXPECT_FALSE(form->windowIcon().isNull());
}

TEST_F(Form1StartUpTest, RestoresTermSetsAndOptionsInTermSetMode) {
  // FindSets puts "::" before each set. "::red::::green" yields two entries, so the empty piece
  // between the two separators is dropped.
  settings.values = {{u"Text1"_s, u"needle"_s},  {u"FindSets"_s, u"::red::::green"_s},
                     {u"Option1"_s, u"True"_s},  {u"Option2"_s, u"False"_s},
                     {u"Option3"_s, u"False"_s}, {u"Option4"_s, u"True"_s}};
  start();
  EXPECT_EQ(ui().Text1->text(), u"needle"_s);
  ASSERT_EQ(ui().Combo1->count(), 2);
  EXPECT_EQ(ui().Combo1->itemText(0), u"red"_s);
  EXPECT_EQ(ui().Combo1->itemText(1), u"green"_s);
  EXPECT_TRUE(ui().Option1->isChecked());
  EXPECT_TRUE(ui().Option4->isChecked());
  // Restoring runs the option handlers, which store the same values again.
  EXPECT_EQ(settings.values.value(u"Option1"_s), u"True"_s);
  EXPECT_EQ(settings.values.value(u"Option2"_s), u"False"_s);
  EXPECT_EQ(settings.values.value(u"Option3"_s), u"False"_s);
  EXPECT_EQ(settings.values.value(u"Option4"_s), u"True"_s);
  EXPECT_TRUE(errors.reports.empty());
}

TEST_F(Form1StartUpTest, NumbersAreTruthValuesAndABadValueIsReportedWhileStartUpGoesOn) {
  // Option values are read as truth values: "0" is false and "-1" is true. "maybe" cannot be
  // converted, so it is reported once as a type mismatch and Option1 stays unselected, leaving
  // Option2 selected. Start-up goes on to read Option4.
  settings.values = {{u"Option1"_s, u"maybe"_s}, {u"Option3"_s, u"0"_s}, {u"Option4"_s, u"-1"_s}};
  start();
  ASSERT_EQ(errors.reports.size(), 1u);
  EXPECT_EQ(errors.reports[0].location, u"in FerrowendApp2021/08/31.Form1.Form_Load "_s);
  EXPECT_EQ(errors.reports[0].line, 134);
  EXPECT_EQ(errors.reports[0].description, u"Type mismatch"_s);
  EXPECT_FALSE(ui().Option1->isChecked());
  EXPECT_TRUE(ui().Option2->isChecked());
  EXPECT_TRUE(ui().Option4->isChecked());
}

TEST_F(Form1StartUpTest, TypingWritesTheTermOnEveryKeystrokeAndSelectsSingleTermMode) {
  // Each keystroke stores the whole term typed so far. Typing also moves the mode from term sets
  // (Option4) to the single term (Option3) and stores both options.
  settings.values = {{u"Option3"_s, u"False"_s}, {u"Option4"_s, u"True"_s}};
  start();
  settings.writes.clear();
  QTest::keyClicks(ui().Text1, u"table"_s);
  EXPECT_EQ(settings.writes.filter(u"Text1="_s),
            (QStringList{u"Text1=t"_s, u"Text1=ta"_s, u"Text1=tab"_s, u"Text1=tabl"_s, u"Text1=table"_s}));
  EXPECT_TRUE(ui().Option3->isChecked());
  EXPECT_EQ(settings.values.value(u"Option3"_s), u"True"_s);
  EXPECT_EQ(settings.values.value(u"Option4"_s), u"False"_s);
}

// Whichever option of a pair is clicked, both are written, lower key first. Combo1_GotFocus after
// the Option3 click returns to set mode, ending with Option4=True.
TEST_F(Form1StartUpTest, OptionClicksWriteTheirPairLowerKeyFirst) {
  start();
  settings.writes.clear();
  QTest::mouseClick(ui().Option1, Qt::LeftButton);
  EXPECT_EQ(settings.writes, (QStringList{u"Option1=True"_s, u"Option2=False"_s}));
  settings.writes.clear();
  QTest::mouseClick(ui().Option4, Qt::LeftButton);
  EXPECT_EQ(settings.writes, (QStringList{u"Option3=False"_s, u"Option4=True"_s}));
  settings.writes.clear();
  QTest::mouseClick(ui().Option3, Qt::LeftButton);
  form->Combo1_GotFocus();
  EXPECT_TRUE(ui().Option4->isChecked());
  EXPECT_EQ(settings.writes.last(), u"Option4=True"_s);
}

// Selection changes alone used to write: a click on the option already selected stored nothing.
TEST_F(Form1StartUpTest, EveryOptionClickWritesItsPairAlsoWhenAlreadySelected) {
  // Each case starts from its stored values and clicks the option twice, expecting the same pair
  // of writes both times. The cases include options already selected by default (Option2, Option3)
  // and options restored as selected.
  const struct {
    const char* option;
    QStringList stored;  // before the start
    QStringList writes;
  } cases[] = {
      {"Option2", {}, {u"Option1=False"_s, u"Option2=True"_s}},  // already selected
      {"Option1", {}, {u"Option1=True"_s, u"Option2=False"_s}},
      {"Option3", {}, {u"Option3=True"_s, u"Option4=False"_s}},  // already selected
      {"Option4", {}, {u"Option3=False"_s, u"Option4=True"_s}},
      {"Option1", {u"Option1=True"_s, u"Option2=False"_s}, {u"Option1=True"_s, u"Option2=False"_s}},
      {"Option4", {u"Option3=False"_s, u"Option4=True"_s}, {u"Option3=False"_s, u"Option4=True"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    settings.values.clear();
    for (const QString& entry : c.stored)
      settings.values.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    start();
    settings.writes.clear();
    // Options are looked up by object name, which is why the case table holds the names as
    // strings.
    auto* option = form->findChild<QRadioButton*>(QString::fromLatin1(c.option));
    ASSERT_NE(option, nullptr);
    QTest::mouseClick(option, Qt::LeftButton);
    EXPECT_TRUE(option->isChecked());
    EXPECT_EQ(settings.writes, c.writes);
    settings.writes.clear();
    QTest::mouseClick(option, Qt::LeftButton);  // and once more
    EXPECT_EQ(settings.writes, c.writes);
  }
}

// Selection done by code writes only on a change. Typing with Option3 already selected writes just
// the term, and the second Combo1_GotFocus writes nothing because Option4 is already selected.
TEST_F(Form1StartUpTest, SelectingByCodeWritesOnlyWhenTheOptionWasNotSelected) {
  start();
  settings.writes.clear();
  QTest::keyClicks(ui().Text1, u"ab"_s);  // "Search for this:" is already selected
  EXPECT_EQ(settings.writes, (QStringList{u"Text1=a"_s, u"Text1=ab"_s}));
  settings.writes.clear();
  form->Combo1_GotFocus();
  form->Combo1_GotFocus();
  EXPECT_EQ(settings.writes, (QStringList{u"Option3=False"_s, u"Option4=True"_s}));
}

TEST_F(Form1StartUpTest, StoreThatCannotBeWrittenLeavesTheWindowWorking) {
  start();
  // With every write failing, typing still updates the box and no error is reported.
  settings.failWrites = true;
  QTest::keyClicks(ui().Text1, u"x"_s);
  EXPECT_EQ(ui().Text1->text(), u"x"_s);
  EXPECT_TRUE(errors.reports.empty());
}

// Fusion fills a frame's inside a shade darker (0xFCFCFC); the design's frames are white inside.
TEST_F(Form1StartUpTest, FramesAreWhiteInsideAndKeepTheirLine) {
  start();
  // Each point lies inside a frame's border. The right-most pixel at the same height is the
  // frame's line.
  const struct {
    QGroupBox* frame;
    QPoint inside;
  } cases[] = {{ui().Frame1, {512, 60}}, {ui().Frame1, {300, 117}}, {ui().Frame2, {400, 30}}};
  for (const auto& c : cases) {
    const QImage image = c.frame->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(c.inside)), QColor(Qt::white)) << c.frame->objectName().toStdString();
    // The line around it is still drawn, at the frame's right edge.
    EXPECT_NE(QColor(image.pixel(image.width() - 1, c.inside.y())), QColor(Qt::white));
  }
}

TEST_F(Form1StartUpTest, HomePageOpensOnlyWhenTheDrawIsSeven) {
  // Draws of 0.06 and 0.0699 open the page once, while 0.05 and 0.07 do not, so the cases bound
  // the opening range on both sides.
  const struct {
    double draw;
    bool opens;
  } cases[] = {{0.06, true}, {0.0699, true}, {0.05, false}, {0.07, false}, {0.0, false}, {0.999, false}};
  for (const auto& c : cases) {
    launcher.opened.clear();
    random.value = c.draw;
    start();
    EXPECT_EQ(launcher.opened.size(), c.opens ? 1 : 0) << c.draw;
    if (c.opens) {
      EXPECT_EQ(launcher.opened[0], QUrl(u"https://parvolen.example/"_s));
    }
  }
}

TEST_F(Form1StartUpTest, HandPointerComesFromTheProgramFolderAndABrokenFileIsReported) {
  // start() takes the folder the hand cursor is read from. The program folder gives a bitmap
  // cursor. An unreadable HAND-M.CUR falls back to Qt's pointing hand and is reported once, and
  // start-up still finishes, as the title shows.
  start(QCoreApplication::applicationDirPath());
  EXPECT_EQ(form->handPointer().shape(), Qt::BitmapCursor);
  EXPECT_TRUE(errors.reports.empty());

  files.write(u"HAND-M.CUR"_s, "not a cursor");
  start(files.root());
  EXPECT_EQ(form->handPointer().shape(), Qt::PointingHandCursor);
  ASSERT_EQ(errors.reports.size(), 1u);
  EXPECT_EQ(errors.reports[0].line, 104);
  EXPECT_EQ(form->windowTitle(), u"Ferrowend"_s);
}

TEST_F(Form1StartUpTest, SkinFileGivesButtonFaceColoursAndItsStyleSheet) {
  // A skin file at x/o.cjs under the start folder gives the window its style sheet. Frames then
  // lose the white fill, and options take the form's window colour. Starting with an empty folder
  // keeps the white design.
  files.write(u"x/o.cjs"_s, "QPushButton { color: navy; }");
  start(files.root());
  EXPECT_EQ(form->styleSheet(), u"QPushButton { color: navy; }"_s);
  EXPECT_NE(ui().Frame1->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(ui().Option1->palette().color(QPalette::Window), form->palette().color(QPalette::Window));

  start(QString());
  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(ui().Option3->palette().color(QPalette::Window), QColor(Qt::white));
}

// Help shows the same message on each click and stores nothing.
TEST_F(Form1StartUpTest, HelpShowsTheContactMessageEveryTime) {
  start();
  settings.writes.clear();
  QTest::mouseClick(ui().button(5), Qt::LeftButton);
  QTest::mouseClick(ui().button(5), Qt::LeftButton);
  const QString help = u"Questions? Please contact Team Parvolen at https://parvolen.example/contact/"_s;
  EXPECT_EQ(messages.shown, (QStringList{help, help}));
  EXPECT_TRUE(settings.writes.isEmpty());
}

}  // namespace
}  // namespace ferrowend
