#include "platform/Failure.h"
#include "platform/QtCommonDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(QtCommonDialog, ResultIsOnePathOrTheFolderAndTheNames) {
  EXPECT_EQ(DialogFileName({u"/site/a.html"_s}), u"/site/a.html"_s);
  EXPECT_EQ(DialogFileName({u"/site/a.html"_s, u"/site/b.html"_s}), u"/site\0a.html\0b.html"_s);
  EXPECT_EQ(DialogFileName({u"/a.html"_s, u"/b.html"_s}), u"/\0a.html\0b.html"_s);
  EXPECT_EQ(DialogFileName({}), QString());
}

TEST(QtCommonDialog, SelectionOverTheResultCapacityFailsWith20476) {
  QStringList many;
  for (int i = 0; i < 40000; ++i) many << u"/site/"_s + QString(30, u'x') + QString::number(i);
  try {
    DialogFileName(many);
    FAIL() << "a selection over the capacity was accepted";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 20476);
  }
}

// The designed descriptions already hold their patterns; Qt shows the filter text whole, so adding
// them again showed "Text Files (*.txt) (*.txt)".
TEST(QtCommonDialog, FilterTextShowsItsPatternsOnce) {
  const struct {
    QString pairs;
    QString qtFilters;
  } cases[] = {
      {u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"_s, u"Text Files (*.txt);;All Files (*.*)"_s},
      {u"HTML Files (*.htm*)|*.htm*"_s, u"HTML Files (*.htm*)"_s},
      {u"Pages|*.htm*"_s, u"Pages (*.htm*)"_s},                         // patterns not shown yet
      {u"Pages (any)|*.htm*"_s, u"Pages (any) (*.htm*)"_s},             // other words in parentheses
      {u"Web (*.htm;*.html)|*.htm;*.html"_s, u"Web (*.htm *.html)"_s},  // Qt separates by blanks
  };
  for (const auto& c : cases) EXPECT_EQ(QtFilterFromPairs(c.pairs), c.qtFilters) << c.pairs.toStdString();
}

// The real dialog as the user sees it: its title exactly as designed and each filter text once.
TEST(QtCommonDialog, OpenDialogShowsTheDesignedTitleAndFilters) {
  QtCommonDialog dialog;
  dialog.Flags = CommonDialog::OpenFlags;
  dialog.DialogTitle = u"Load List(s) - Hold Ctrl to select multiple list files"_s;
  dialog.Filter = u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"_s;
  QString title;
  QStringList shownFilters;
  QTimer::singleShot(0, [&] {
    auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    title = shown->windowTitle();
    auto* types = shown->findChild<QComboBox*>(u"fileTypeCombo"_s);
    ASSERT_NE(types, nullptr);
    for (int i = 0; i < types->count(); ++i) shownFilters << types->itemText(i);
    shown->reject();
  });
  dialog.ShowOpen();
  EXPECT_EQ(title, u"Load List(s) - Hold Ctrl to select multiple list files"_s);
  EXPECT_EQ(shownFilters, (QStringList{u"Text Files (*.txt)"_s, u"All Files (*.*)"_s}));
  EXPECT_EQ(dialog.FileName, QString());
}

}  // namespace
}  // namespace ferrowend
