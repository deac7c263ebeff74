/*
 * Tests AddFilesByDialog against a fake dialog: chosen files are appended after existing entries,
 * a cancel adds nothing, and a capacity failure shows its own message without an error report.
 */
#include "filelist/AddFilesByDialog.h"

#include "fakes/FakeServices.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

class AddFilesByDialogTest : public ::testing::Test {
 protected:
  testing::FakeCommonDialog dialog;
  FileListModel list;
  testing::RecordingMessages messages;
  testing::RecordingErrors errors;
  AddFilesServices services{dialog, list, messages, errors};

  QStringList entries() const { return list.entries(); }
};

TEST_F(AddFilesByDialogTest, ChosenFilesAreAppendedAsTheDialogGivesThem) {
  const struct {
    const char* name;
    QString result;
    QStringList appended;
  } cases[] = {
      {"oneFileUnchanged", u"/site//a.htm"_s, {u"/site//a.htm"_s}},
      {"severalInOrder",
       u"/site\0b.html\0a.html\0b.html"_s,
       {u"/site/b.html"_s, u"/site/a.html"_s, u"/site/b.html"_s}},
  };
  for (const auto& c : cases) {
    list.clear();
    list.append(u"/kept.html"_s);
    dialog.nextResult = c.result;
    AddFilesByDialog(services);
    EXPECT_EQ(entries(), QStringList{u"/kept.html"_s} + c.appended) << c.name;
  }
  EXPECT_EQ(dialog.shown.first(),
            u"Add File(s) - Hold Ctrl to select multiple files|HTML Files (*.htm*)|*.htm*|2621953"_s);
  EXPECT_TRUE(messages.shown.isEmpty());
  EXPECT_TRUE(errors.reports.empty());
}

TEST_F(AddFilesByDialogTest, CancelledDialogAppendsNothing) {
  AddFilesByDialog(services);
  EXPECT_EQ(list.count(), 0);
  // No result was set, so FileName stays as it was.
  EXPECT_EQ(dialog.FileName, QString());
}

TEST_F(AddFilesByDialogTest, SelectionOverCapacityShowsItsOwnMessageAndAddsNothing) {
  dialog.failWithCapacity = true;
  AddFilesByDialog(services);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(
      messages.shown,
      QStringList{
          u"You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button."_s});
  EXPECT_TRUE(errors.reports.empty());
}

}  // namespace
}  // namespace ferrowend
