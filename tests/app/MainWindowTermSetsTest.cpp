/*
 * Tests of the term-set list, whose sets are added from answers queued in prompts, loaded from a
 * file the fake dialog returns, removed with "-" and cleared after a yes. Each change must leave
 * FindSets holding "::" followed by the entries joined by "::". A restart re-reads that string, so
 * an entry that itself contains "::" comes back split.
 */
#include "MainWindowFixture.h"

#include <QTest>

#include <functional>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

class MainWindowTermSetsTest : public testing::MainWindowFixture {
 protected:
  // Reads every entry of the term-set combo box in order.
  QStringList sets() const {
    QStringList all;
    for (int k = 0; k < ui().termSetBox->count(); ++k) all << ui().termSetBox->itemText(k);
    return all;
  }
};

TEST_F(MainWindowTermSetsTest, StoredFormComesBackAcrossARestart) {
  start();
  // The second answer is three blanks: entries are kept untrimmed, and the blank one survives a
  // restart.
  prompts.inputAnswers = {u"a::b"_s, u"   "_s};
  QTest::mouseClick(ui().addTermSet, Qt::LeftButton);
  QTest::mouseClick(ui().addTermSet, Qt::LeftButton);
  EXPECT_EQ(sets(), (QStringList{u"a::b"_s, u"   "_s}));
  EXPECT_EQ(settings.values.value(u"FindSets"_s), u"::a::b::   "_s);

  start();  // a restart reads the stored form: "a::b" comes back as two entries
  EXPECT_EQ(sets(), (QStringList{u"a"_s, u"b"_s, u"   "_s}));

  // Index 1 is "b" after the restart, so removing it leaves "::a::   ".
  ui().termSetBox->setCurrentIndex(1);
  QTest::mouseClick(ui().removeTermSet, Qt::LeftButton);
  EXPECT_EQ(settings.values.value(u"FindSets"_s), u"::a::   "_s);

  prompts.yesNoAnswers = {true};
  QTest::mouseClick(ui().clearTermSets, Qt::LeftButton);
  EXPECT_TRUE(sets().isEmpty());
  // Clearing stores an empty FindSets, and a restart then yields no entries.
  EXPECT_EQ(settings.values.value(u"FindSets"_s), QString());
  start();
  EXPECT_TRUE(sets().isEmpty());
}

// QComboBox selected the first entry on its own, after a restart, "+" or "Load" into an empty list, and
// the next entry after "-": "-" then removed, and stored the removal of, an entry nobody chose.
TEST_F(MainWindowTermSetsTest, MinusRemovesNothingUntilTheUserSelects) {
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
         QTest::mouseClick(ui().addTermSet, Qt::LeftButton);
       },
       {u"red"_s}},
      {"after Load into an empty list",
       QString(),
       [this] {
         dialog.nextResult = files.write(u"terms.txt"_s, "red\ngreen\n");
         QTest::mouseClick(ui().loadTermSets, Qt::LeftButton);
       },
       {u"red"_s, u"green"_s}},
      {"after - removed the selected entry",
       u"::red::green::blue"_s,
       [this] {
         ui().termSetBox->setFocus();
         // From no selection the first Down selects "red" and the second selects "green", which
         // "-" then removes.
         QTest::keyClick(ui().termSetBox, Qt::Key_Down);  // the user selects "red", then "green"
         QTest::keyClick(ui().termSetBox, Qt::Key_Down);
         QTest::mouseClick(ui().removeTermSet, Qt::LeftButton);
       },
       {u"red"_s, u"blue"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only FindSets is replaced for each case, and each case restarts from it.
    settings.values.insert(u"FindSets"_s, c.stored);
    start();
    c.before();
    EXPECT_EQ(ui().termSetBox->currentIndex(), -1);
    QTest::mouseClick(ui().removeTermSet, Qt::LeftButton);
    EXPECT_EQ(sets(), c.left);
    // "-" with no selection leaves the stored string equal to the list shown.
    EXPECT_EQ(settings.values.value(u"FindSets"_s), u"::"_s + c.left.join(u"::"_s));
    EXPECT_TRUE(errors.reports.empty());
  }
}

TEST_F(MainWindowTermSetsTest, SeparatorAloneLoadsAsAnEmptyList) {
  // "::" splits into empty pieces only, and empty pieces make no entries.
  settings.values.insert(u"FindSets"_s, u"::"_s);
  start();
  EXPECT_TRUE(sets().isEmpty());
}

TEST_F(MainWindowTermSetsTest, LoadedListIsSearchedInSetMode) {
  start();
  form->fileList().append(files.write(u"page.html"_s, "<b>beta</b> alpha"));
  dialog.nextResult = files.write(u"terms.txt"_s, "alpha\nbeta\n");
  QTest::mouseClick(ui().loadTermSets, Qt::LeftButton);
  ui().termSetBox->setFocus();
  // qWait(0) lets the focus event run, which selects term-set search before Start is clicked.
  QTest::qWait(0);
  EXPECT_TRUE(ui().searchForMultiple->isChecked());
  QTest::mouseClick(ui().startStop, Qt::LeftButton);
  ASSERT_EQ(form->results().size(), 2);
  EXPECT_EQ(form->results().value(0), u"<b>beta</b> alpha..."_s);
  // After the search finishes the pointer is back to the default.
  EXPECT_EQ(form->pointer(), Pointer::Default);
}

}  // namespace
}  // namespace ferrowend
