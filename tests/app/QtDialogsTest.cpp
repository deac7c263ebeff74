#include "platform/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

// Reads the box that opens next and presses its OK button, so the test never waits for a person.
void acceptNextBox(SeenBox& seen) {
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
  dialogs.showErrorReport(
      {u"Permission denied"_s, u"in FerrowendApp2021/08/31.Form1.PushButton9_Click "_s, 100});
  EXPECT_EQ(seen.title, u"Application Error"_s);
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_EQ(seen.text,
            u"Permission denied\nin FerrowendApp2021/08/31.Form1.PushButton9_Click at line 100\n\n"
            "Please email screenshot of this message to support@parvolen.example"_s);
}

TEST(QtDialogs, PlainMessageCarriesTheApplicationTitle) {
  QApplication::setApplicationDisplayName(u"Ferrowend"_s);
  QtDialogs dialogs;
  SeenBox seen;
  acceptNextBox(seen);
  dialogs.showMessage(u"Done."_s);
  EXPECT_EQ(seen.title, u"Ferrowend"_s);
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.text, u"Done."_s);
}

}  // namespace
}  // namespace ferrowend
