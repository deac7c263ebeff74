#include "platform/Failure.h"
#include "platform/MultiSelect.h"
#include "platform/QtCommonDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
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

// Files typed with their folders into one dialog ("td/a.html" "L/real/x.html") all got the first one's
// folder: the list had td/x.html, which does not exist or is another file. Each keeps its own.
TEST(QtCommonDialog, FilesOfSeveralFoldersEachKeepTheirOwnFolder) {
  const QStringList cases[] = {
      {u"/t/td/a.html"_s, u"/t/L/real/x.html"_s},
      {u"/t/td/a.html"_s, u"/t/tdx/b.html"_s, u"/t/td/c.html"_s},
      {u"/t/a.html"_s, u"/t/sub/b.html"_s},
      {u"/t/sub/b.html"_s, u"/t/a.html"_s},
      {u"/a.html"_s, u"/t/b.html"_s},
      {u"/one/a.html"_s, u"/two/b.html"_s},
      {u"/t/caf\u00E9/\u20AC.html"_s, u"/t/x/y.html"_s},
  };
  for (const QStringList& chosen : cases) {
    EXPECT_EQ(SelectedPaths(DialogFileName(chosen)), chosen) << chosen.join(u' ').toStdString();
  }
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

// The dialog shows each description as it is, the patterns hidden; "*.*" takes every name as on Windows,
// where Qt's "*.*" left out names without a dot.
TEST(QtCommonDialog, FilterShowsTheDescriptionAndStarDotStarMatchesEveryName) {
  const struct {
    QString pairs;
    QString qtFilters;
  } cases[] = {
      {u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"_s,
       u"Text Files (*.txt) (*.txt);;All Files (*.*) (*)"_s},
      {u"HTML Files (*.htm*)|*.htm*"_s, u"HTML Files (*.htm*) (*.htm*)"_s},
      {u"Pages|*.htm*"_s, u"Pages (*.htm*)"_s},
      {u"Web (*.htm;*.*)|*.htm;*.*"_s, u"Web (*.htm;*.*) (*.htm *)"_s},  // Qt separates by blanks
      {u"Dotted|*.*.bak"_s, u"Dotted (*.*.bak)"_s},
  };
  for (const auto& c : cases) EXPECT_EQ(QtFilterFromPairs(c.pairs), c.qtFilters) << c.pairs.toStdString();
}

TEST(QtCommonDialog, StartPathIsTheNameGivenOrTheLastFolder) {
  EXPECT_EQ(DialogStartPath(QString(), QString()), QString());
  EXPECT_EQ(DialogStartPath(u"/site"_s, QString()), u"/site"_s);
  EXPECT_EQ(DialogStartPath(u"/site"_s, u"list.txt"_s), u"/site/list.txt"_s);
  EXPECT_EQ(DialogStartPath(u"/site"_s, u"/other/list.txt"_s), u"/other/list.txt"_s);
  EXPECT_EQ(DialogStartPath(QString(), u"list.txt"_s), u"list.txt"_s);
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

// Runs `answer` on the file dialog once it shows; it must close the dialog.
void whenShown(const std::function<void(QFileDialog&)>& answer) {
  QTimer::singleShot(0, [answer] {
    auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    answer(*shown);
  });
}

QString makeFile(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  return path;
}

// The names the dialog's list shows once its folder is read.
QStringList shownNames(QFileDialog& shown, qsizetype expected) {
  auto* list = shown.findChild<QListView*>(u"listView"_s);
  QStringList names;
  const auto read = [&] {
    names.clear();
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
      names << list->model()->index(row, 0, list->rootIndex()).data().toString();
    return names.size() >= expected;
  };
  static_cast<void>(QTest::qWaitFor(read));  // the names tell what was shown
  names.sort();
  return names;
}

TEST(QtCommonDialog, AllFilesShowsNamesWithoutADot) {
  QTemporaryDir folder;
  makeFile(folder.filePath(u"README"_s));
  makeFile(folder.filePath(u"has.dot"_s));
  QtCommonDialog dialog;
  dialog.Flags = CommonDialog::OpenFlags;
  dialog.Filter = u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"_s;
  QStringList names;
  whenShown([&](QFileDialog& shown) {
    shown.setDirectory(folder.path());
    shown.selectNameFilter(u"All Files (*.*) (*)"_s);
    names = shownNames(shown, 2);
    shown.reject();
  });
  dialog.ShowOpen();
  EXPECT_EQ(names, (QStringList{u"README"_s, u"has.dot"_s}));
}

// The same through the real dialog: the names typed in its name box, each with its own folder, one
// folder a link to elsewhere.
TEST(QtCommonDialog, NamesTypedWithTheirFoldersEachKeepTheirFolder) {
  QTemporaryDir root;
  const QString a = makeFile(root.filePath(u"td/a.html"_s));
  makeFile(root.filePath(u"td/x.html"_s));  // what the list got instead
  makeFile(root.filePath(u"elsewhere/real/x.html"_s));
  ASSERT_TRUE(QFile::link(root.filePath(u"elsewhere"_s), root.filePath(u"L"_s)));
  QtCommonDialog dialog;
  dialog.Flags = CommonDialog::OpenFlags;
  dialog.Filter = u"HTML Files (*.htm*)|*.htm*"_s;
  whenShown([&](QFileDialog& shown) {
    shown.setDirectory(root.path());
    auto* name = shown.findChild<QLineEdit*>(u"fileNameEdit"_s);
    ASSERT_NE(name, nullptr);
    name->setText(u"\"td/a.html\" \"L/real/x.html\""_s);
    static_cast<QDialog&>(shown).accept();  // QFileDialog::accept, as the Open button does
  });
  dialog.ShowOpen();
  const QStringList chosen = SelectedPaths(dialog.FileName);
  ASSERT_EQ(chosen.size(), 2) << dialog.FileName.toStdString();
  EXPECT_EQ(chosen[0], a);
  EXPECT_EQ(QFileInfo(chosen[1]).canonicalFilePath(),
            QFileInfo(root.filePath(u"elsewhere/real/x.html"_s)).canonicalFilePath())
      << chosen[1].toStdString();
}

// Whichever dialog chose a file last, the next one opens in that file's folder; a dialog cancelled
// changes nothing, wherever it went.
TEST(QtCommonDialog, OpensInTheFolderOfTheLastFileChosen) {
  QTemporaryDir root;
  const QString first = makeFile(root.filePath(u"pages/a.html"_s));
  const QString lists = QFileInfo(makeFile(root.filePath(u"lists/terms.txt"_s))).absolutePath();
  QtCommonDialog dialog;
  dialog.Flags = CommonDialog::OpenFlags;
  dialog.Filter = u"HTML Files (*.htm*)|*.htm*"_s;
  const auto choose = [](const QString& path) {
    return [path](QFileDialog& shown) {
      shown.selectFile(path);
      static_cast<QDialog&>(shown).accept();  // QFileDialog::accept, as the Open button does
    };
  };
  QStringList openedIn;
  const auto noteAndCancel = [&](QFileDialog& shown) {
    openedIn << shown.directory().absolutePath();
    shown.reject();
  };

  whenShown(choose(first));
  dialog.ShowOpen();
  EXPECT_EQ(dialog.FileName, first);
  dialog.FileName.clear();
  whenShown([&](QFileDialog& shown) {  // goes elsewhere, and cancels
    shown.setDirectory(root.path());
    shown.reject();
  });
  dialog.ShowOpen();
  whenShown(noteAndCancel);
  dialog.ShowSave();
  whenShown(noteAndCancel);
  dialog.ShowOpen();
  EXPECT_EQ(openedIn, (QStringList{QFileInfo(first).absolutePath(), QFileInfo(first).absolutePath()}));

  whenShown(choose(lists + u"/saved.txt"_s));
  dialog.ShowSave();
  EXPECT_EQ(dialog.FileName, lists + u"/saved.txt"_s);
  openedIn.clear();
  whenShown(noteAndCancel);
  dialog.ShowOpen();
  EXPECT_EQ(openedIn, QStringList{lists});
}

}  // namespace
}  // namespace ferrowend
