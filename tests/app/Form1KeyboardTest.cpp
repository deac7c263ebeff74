#include "Form1Fixture.h"

#include <QApplication>
#include <QTest>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

class Form1KeyboardTest : public testing::Form1Fixture {
 protected:
  void SetUp() override {
    start();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  static QWidget* focused() { return QApplication::focusWidget(); }
  static QString focusedName() { return focused() ? focused()->objectName() : u"(none)"_s; }
};

TEST_F(Form1KeyboardTest, TermBoxHasTheFocusAtStartUp) {
  EXPECT_EQ(focused(), ui().Text1);
  EXPECT_TRUE(ui().Option3->isChecked());
  // Nothing but the start-up's sample list is stored: the focus writes no term.
  EXPECT_EQ(settings.writes, QStringList{u"Snapshot="_s});
}

// Tab went in the order the controls were made. It follows the screen: the left column top to
// bottom, each row left to right, then the right column. An option group is one stop.
TEST_F(Form1KeyboardTest, TabFollowsTheScreenLeftColumnThenTheRight) {
  QStringList visited;
  for (int i = 0; i < 23; ++i) {
    QTest::keyClick(focused(), Qt::Key_Tab);
    visited << focusedName();
  }
  // The mode options: the group is a stop, at the option last focused (Qt's rule).
  EXPECT_EQ(visited.join(u' '),
            u"Option4 Combo1 PushButton12 PushButton14 PushButton16 PushButton15 PushButton7 Option2 "
            "ListView2 PushButton3 PushButton11 PushButton4 PushButton13 PushButton8 PushButton2 "
            "PushButton5 ListView1 PushButton1 PushButton6 PushButton9 PushButton10 Text1 Option4"_s);
}

TEST_F(Form1KeyboardTest, EnterInTheTermBoxPressesStartSearching) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    messages.shown.clear();
    QTest::keyClick(ui().Text1, key);
    EXPECT_EQ(messages.shown, QStringList{u"You forgot to input search text"_s}) << key;
  }
  QTest::keyClicks(ui().Text1, u"x"_s);
  messages.shown.clear();
  QTest::keyClick(ui().Text1, Qt::Key_Return);
  EXPECT_EQ(messages.shown, QStringList{u"No files added."_s});
}

TEST_F(Form1KeyboardTest, EnterOrSpaceOnAFocusedButtonPressesIt) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    messages.shown.clear();
    ui().button(5)->setFocus();
    QTest::keyClick(focused(), key);
    ASSERT_EQ(messages.shown.size(), 1) << key;  // "Help"
    EXPECT_TRUE(messages.shown[0].startsWith(u"Questions?"_s)) << key;
  }
  prompts.inputAnswers = {u"red"_s};
  ui().button(12)->setFocus();
  QTest::keyClick(focused(), Qt::Key_Return);
  EXPECT_EQ(settings.values.value(u"FindSets"_s), u"::red"_s);
}

TEST_F(Form1KeyboardTest, EscapeStopsARunAndDoesNothingElse) {
  for (int i = 1; i <= 3; ++i) form->fileList().append(files.write(u"f%1.html"_s.arg(i), "x"));
  QTest::keyClick(ui().Text1, Qt::Key_Escape);  // no run: Escape must not start one
  EXPECT_TRUE(messages.shown.isEmpty());
  EXPECT_EQ(form->results().size(), 0);

  QTest::keyClicks(ui().Text1, u"x"_s);
  QString captionAfterEscape;
  duringNextYield([&] {
    QTest::keyClick(focused(), Qt::Key_Escape);
    captionAfterEscape = ui().button(7)->text();
  });
  QTest::keyClick(ui().Text1, Qt::Key_Return);
  EXPECT_EQ(captionAfterEscape, u"Start Searching"_s);
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u' ').toStdString();  // no "Done."
  EXPECT_EQ(form->results().size(), 1);  // the first file's row, then the run stopped
}

class Form1TermBoxEnterTest : public testing::Form1Fixture {};

// After a restart in term-set mode, Enter in the term box showing a term searched the empty set list and
// emptied the results. It searches for that term, selecting "Search for this:" as typing there does.
TEST_F(Form1TermBoxEnterTest, EnterAfterARestartInSetModeSearchesForTheTermShown) {
  settings.values = {{u"Text1"_s, u"needle"_s}, {u"Option3"_s, u"False"_s}, {u"Option4"_s, u"True"_s}};
  start();
  ASSERT_TRUE(ui().Option4->isChecked());
  form->fileList().append(files.write(u"page.html"_s, "hay needle hay"));
  settings.writes.clear();

  QTest::keyClick(ui().Text1, Qt::Key_Return);
  EXPECT_TRUE(ui().Option3->isChecked());
  EXPECT_EQ(settings.writes, (QStringList{u"Option3=True"_s, u"Option4=False"_s}));
  EXPECT_EQ(form->results().size(), 1);
  EXPECT_EQ(messages.shown, QStringList{u"Done."_s});
}

}  // namespace
}  // namespace ferrowend
