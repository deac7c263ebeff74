/*
 * Checks the real Qt message and input boxes behind QtDialogs and QtPrompts. A zero-delay timer
 * fires once the modal box runs its own event loop, reads the active modal widget and closes it,
 * so each call returns without waiting for a person.
 */
#include "platform/QtDialogs.h"
#include "platform/QtPrompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// What the helper read from the box: its title, text and icon, and how many buttons it had.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

// Reads the box that opens next and presses its OK button, so the test never waits for a person.
void acceptNextBox(SeenBox& seen) {
  // seen is captured by reference, so it must outlive the box; the test's locals do.
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = {box->windowTitle(), box->text(), box->icon(), int(box->buttons().size())};
    box->button(QMessageBox::Ok)->click();
  });
}

TEST(QtDialogs, ErrorReportIsAWarningBoxTitledApplicationError) {
  QtDialogs dialogs;
  SeenBox seen;
  acceptNextBox(seen);
  // The location ends with a blank, which the report text keeps before "at line"; the line number,
  // a blank line and the contact sentence follow.
  dialogs.showErrorReport(
      {u"Permission denied"_s, u"in FerrowendApp2021/08/31.Form1.PushButton9_Click "_s, 100});
  EXPECT_EQ(seen.title, u"Application Error"_s);
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_EQ(seen.text,
            u"Permission denied\nin FerrowendApp2021/08/31.Form1.PushButton9_Click at line 100\n\n"
            "Please email screenshot of this message to support@parvolen.example"_s);
}

// The title is the application title exactly: it is not the display name, which X11 adds to titles.
TEST(QtDialogs, BoxesCarryTheApplicationTitleAndNothingElse) {
  QtDialogs dialogs;
  QtPrompts prompts;
  dialogs.setTitle(u"Ferrowend"_s);
  prompts.setTitle(u"Ferrowend"_s);
  SeenBox seen;
  acceptNextBox(seen);
  dialogs.showMessage(u"Done."_s);
  EXPECT_EQ(seen.title, u"Ferrowend"_s);
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.text, u"Done."_s);

  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen.title = box->windowTitle();
    box->button(QMessageBox::Yes)->click();
  });
  // Clicking Yes makes askYesNo return true.
  EXPECT_TRUE(prompts.askYesNo(u"Are you sure you want to clear this list??"_s));
  EXPECT_EQ(seen.title, u"Ferrowend"_s);

  QTimer::singleShot(0, [&seen] {
    auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(input, nullptr);
    seen.title = input->windowTitle();
    // Accepting the input box unchanged returns the default text it was given.
    input->accept();
  });
  EXPECT_EQ(prompts.inputBox(u"Enter set:"_s, u"search for this"_s), u"search for this"_s);
  EXPECT_EQ(seen.title, u"Ferrowend"_s);
}

}  // namespace
}  // namespace ferrowend
