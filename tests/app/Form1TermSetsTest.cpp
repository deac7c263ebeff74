/*
 * Exercises the term-set list in Combo1. "+" (button 12) adds the prompt's answer, "-" (button 14)
 * removes the selected entry, button 15 clears after a yes answer, and button 16 loads a text file
 * with one term per line. FindSets stores each entry after a "::", and a restart splits that
 * stored form again. sets() reads the combo's entries in order so they can be compared as a list.
 */
#include "Form1Fixture.h"

#include <QTest>

#include <functional>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

class Form1TermSetsTest : public testing::Form1Fixture {
 protected:
  QStringList sets() const {
    QStringList all;
    for (int k = 0; k < ui().Combo1->count(); ++k) all << ui().Combo1->itemText(k);
    return all;
  }
};

TEST_F(Form1TermSetsTest, StoredFormComesBackAcrossARestart) {
  start();
  // "+" keeps an answer as typed, "::" and blanks included; only the restart splits "a::b" into
  // two entries.
  prompts.inputAnswers = {u"a::b"_s, u"   "_s};
  QTest::mouseClick(ui().button(12), Qt::LeftButton);
  QTest::mouseClick(ui().button(12), Qt::LeftButton);
  EXPECT_EQ(sets(), (QStringList{u"a::b"_s, u"   "_s}));
  EXPECT_EQ(settings.values.value(u"FindSets"_s), u"::a::b::   "_s);

  start();  // a restart reads the stored form: "a::b" comes back as two entries
  EXPECT_EQ(sets(), (QStringList{u"a"_s, u"b"_s, u"   "_s}));

  // After the restart index 1 is "b", and removing it stores "::a::   ".
  ui().Combo1->setCurrentIndex(1);
  QTest::mouseClick(ui().button(14), Qt::LeftButton);
  EXPECT_EQ(settings.values.value(u"FindSets"_s), u"::a::   "_s);

  prompts.yesNoAnswers = {true};
  QTest::mouseClick(ui().button(15), Qt::LeftButton);
  EXPECT_TRUE(sets().isEmpty());
  // Confirmed clearing stores an empty FindSets, and the next start shows no sets.
  EXPECT_EQ(settings.values.value(u"FindSets"_s), QString());
  start();
  EXPECT_TRUE(sets().isEmpty());
}

// QComboBox selected the first entry on its own, after a restart, "+" or "Load" into an empty list, and
// the next entry after "-": "-" then removed, and stored the removal of, an entry nobody chose.
TEST_F(Form1TermSetsTest, MinusRemovesNothingUntilTheUserSelects) {
  const struct {
    const char* name;
    QString stored;
    std::function<void()> before;
    QStringList left;
  } cases[] = {
      {"after a restart", u"::red::green"_s, [] {}, {u"red"_s, u"green"_s}},
      {"after + into an empty list",
       QString(),
       [this] {
         prompts.inputAnswers = {u"red"_s};
         QTest::mouseClick(ui().button(12), Qt::LeftButton);
       },
       {u"red"_s}},
      {"after Load into an empty list",
       QString(),
       [this] {
         dialog.nextResult = files.write(u"terms.txt"_s, "red\ngreen\n");
         QTest::mouseClick(ui().button(16), Qt::LeftButton);
       },
       {u"red"_s, u"green"_s}},
      {"after - removed the selected entry",
       u"::red::green::blue"_s,
       [this] {
         ui().Combo1->setFocus();
         QTest::keyClick(ui().Combo1, Qt::Key_Down);  // the user selects "red", then "green"
         QTest::keyClick(ui().Combo1, Qt::Key_Down);
         QTest::mouseClick(ui().button(14), Qt::LeftButton);
       },
       {u"red"_s, u"blue"_s}},
  };
  // Each case restarts from its stored FindSets, runs its step, checks that nothing is selected,
  // then presses "-". That press must change neither the list nor the stored form; in the last
  // case, only the step's own removal of "green" shows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.values.insert(u"FindSets"_s, c.stored);
    start();
    c.before();
    EXPECT_EQ(ui().Combo1->currentIndex(), -1);
    QTest::mouseClick(ui().button(14), Qt::LeftButton);
    EXPECT_EQ(sets(), c.left);
    // The stored form is "::" followed by the entries joined with "::".
    EXPECT_EQ(settings.values.value(u"FindSets"_s), u"::"_s + c.left.join(u"::"_s));
    EXPECT_TRUE(errors.reports.empty());
  }
}

TEST_F(Form1TermSetsTest, SeparatorAloneLoadsAsAnEmptyList) {
  settings.values.insert(u"FindSets"_s, u"::"_s);
  start();
  EXPECT_TRUE(sets().isEmpty());
}

// Loading the terms and focusing Combo1 selects set mode, and qWait(0) lets pending events run
// before the check. Each term matches once, giving two rows.
TEST_F(Form1TermSetsTest, LoadedListIsSearchedInSetMode) {
  start();
  form->fileList().append(files.write(u"page.html"_s, "<b>beta</b> alpha"));
  dialog.nextResult = files.write(u"terms.txt"_s, "alpha\nbeta\n");
  QTest::mouseClick(ui().button(16), Qt::LeftButton);
  ui().Combo1->setFocus();
  QTest::qWait(0);
  EXPECT_TRUE(ui().Option4->isChecked());
  QTest::mouseClick(ui().button(7), Qt::LeftButton);
  ASSERT_EQ(form->results().size(), 2);
  EXPECT_EQ(form->results().value(0), u"<b>beta</b> alpha..."_s);
  EXPECT_EQ(form->pointer(), Pointer::Default);
}

}  // namespace
}  // namespace ferrowend
