/*
 * Covers the three ways files reach the main window's file list: the add-folder button with the
 * folder picker fake, URLs dropped on the list's viewport, and the add-files button, whose dialog
 * fake supplies the choice. entries() reads the list in order after each action.
 */
#include "DragAndDrop.h"
#include "MainWindowFixture.h"

#include <QMimeData>
#include <QTest>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

class MainWindowFileListTest : public testing::MainWindowFixture {
 protected:
  void SetUp() override { start(); }

  QStringList entries() const { return form->fileList().entries(); }

  bool dragAndDrop(QMimeData& data) { return testing::DragAndDrop(ui().fileListView->viewport(), data); }
};

// The picker gets the prompt and the stored LastFolder joined by "|". Only .html files in any
// letter case are taken from the whole tree, and the chosen folder becomes the new LastFolder.
TEST_F(MainWindowFileListTest, AddAllHtmlFilesInFolderAppendsTheTreeAndRemembersTheFolder) {
  files.write(u"site/index.html"_s, "x");
  files.write(u"site/notes.txt"_s, "x");
  files.write(u"site/guide/a.HTML"_s, "x");
  settings.values.insert(u"LastFolder"_s, u"/earlier"_s);
  folderPicker.answer = files.path(u"site"_s);
  QTest::mouseClick(ui().addFolder, Qt::LeftButton);
  EXPECT_EQ(folderPicker.requests, QStringList{u"Please select folder:|/earlier"_s});
  EXPECT_EQ(entries(), (QStringList{files.path(u"site/index.html"_s), files.path(u"site/guide/a.HTML"_s)}));
  EXPECT_EQ(settings.values.value(u"LastFolder"_s), files.path(u"site"_s));
  EXPECT_EQ(form->pointer(), Pointer::Default);
  EXPECT_TRUE(messages.shown.isEmpty());
}

// A dropped folder adds every file in its tree, not only HTML ones, and a loose file is added as
// given. Plain text is refused and changes nothing.
TEST_F(MainWindowFileListTest, DroppedFilesAndFoldersAreAppendedAndPlainTextIsRefused) {
  const QString loose = files.write(u"loose.txt"_s, "x");
  files.write(u"tree/a.css"_s, "x");
  files.write(u"tree/sub/b.html"_s, "x");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(loose), QUrl::fromLocalFile(files.path(u"tree"_s))});
  EXPECT_TRUE(dragAndDrop(data));
  EXPECT_EQ(entries(), (QStringList{loose, files.path(u"tree/a.css"_s), files.path(u"tree/sub/b.html"_s)}));

  QMimeData text;
  text.setText(u"just words"_s);
  EXPECT_FALSE(dragAndDrop(text));
  EXPECT_EQ(form->fileList().count(), 3);
}

TEST_F(MainWindowFileListTest, AddHtmlFilesAppendsTheDialogsChoice) {
  // The dialog result is NUL-separated: the folder comes first, then each file name, which is
  // joined to the folder in the given order.
  dialog.nextResult = u"/site\0b.html\0a.html"_s;
  QTest::mouseClick(ui().addFiles, Qt::LeftButton);
  EXPECT_EQ(entries(), (QStringList{u"/site/b.html"_s, u"/site/a.html"_s}));
}

}  // namespace
}  // namespace ferrowend
