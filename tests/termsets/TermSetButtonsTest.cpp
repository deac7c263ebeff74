/*
 * Checks the add, remove, clear and load term-set buttons through TermSetServices built from
 * fakes. ListOfSets holds the entries and the selection, and the fakes record prompts, messages,
 * error reports, dialog calls, settings writes and pointer changes. The list is stored as one
 * FindSets setting with :: before each entry, so red and green become FindSets=::red::green and an
 * empty list becomes FindSets=.
 */
#include "termsets/TermSetButtons.h"

#include "TempFiles.h"
#include "fakes/FakeServices.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

class ListOfSets : public TermSetList {
 public:
  QStringList entries;
  // -1 means nothing is selected.
  int selected = -1;
  int count() const override { return int(entries.size()); }
  QString entry(int index) const override { return entries.at(index); }
  void append(const QString& text) override { entries << text; }
  int selectedIndex() const override { return selected; }
  void removeAt(int index) override { entries.removeAt(index); }
  void clear() override { entries.clear(); }
};

class TermSetButtonsTest : public ::testing::Test {
 protected:
  ListOfSets list;
  testing::FakePrompts prompts;
  testing::RecordingMessages messages;
  testing::RecordingErrors errors;
  testing::FakeCommonDialog dialog;
  testing::FakeSettingsStore settings;
  QList<Pointer> pointers;
  testing::TempFiles files;
  // The last argument records each pointer shape the buttons ask for, in order.
  TermSetServices services{
      list, prompts, messages, errors, dialog, settings, [this](Pointer p) { pointers << p; }};
};

// Blank answers and answers holding :: are added as typed. A null QString is a cancel, which adds
// nothing but still writes the list again.
TEST_F(TermSetButtonsTest, PlusAppendsTheAnswerUnchangedAndStoresTheList) {
  prompts.inputAnswers = {u"a::b"_s, u"   "_s, QString()};
  AddTermSet(services);
  AddTermSet(services);
  AddTermSet(services);  // cancelled: nothing added, the list stored again
  EXPECT_EQ(prompts.asked, QStringList(3, u"Enter set:|search for this"_s));
  EXPECT_EQ(list.entries, (QStringList{u"a::b"_s, u"   "_s}));
  EXPECT_EQ(settings.writes,
            (QStringList{u"FindSets=::a::b"_s, u"FindSets=::a::b::   "_s, u"FindSets=::a::b::   "_s}));
}

// Unlike the cancel above, a cancel on an empty list writes no setting.
TEST_F(TermSetButtonsTest, PlusCancelledOnAnEmptyListStoresNothing) {
  AddTermSet(services);
  EXPECT_TRUE(list.entries.isEmpty());
  EXPECT_TRUE(settings.writes.isEmpty());
}

// With no selection nothing is removed, yet the list is still written; each removal writes the
// shorter list.
TEST_F(TermSetButtonsTest, MinusRemovesTheSelectionAndAlwaysStores) {
  list.entries = {u"red"_s, u"green"_s};
  RemoveTermSet(services);  // nothing selected
  list.selected = 0;
  RemoveTermSet(services);
  list.selected = 0;
  RemoveTermSet(services);
  EXPECT_TRUE(list.entries.isEmpty());
  EXPECT_EQ(settings.writes,
            (QStringList{u"FindSets=::red::green"_s, u"FindSets=::green"_s, u"FindSets="_s}));
}

// The first answer, No, leaves the entry and writes nothing; Yes empties the list and writes it
// once.
TEST_F(TermSetButtonsTest, ClrAsksAndEmptiesOnlyOnYes) {
  list.entries = {u"red"_s};
  prompts.yesNoAnswers = {false, true};
  ClearTermSets(services);
  EXPECT_EQ(list.entries.size(), 1);
  EXPECT_TRUE(settings.writes.isEmpty());
  ClearTermSets(services);
  EXPECT_TRUE(list.entries.isEmpty());
  EXPECT_EQ(settings.writes, QStringList{u"FindSets="_s});
  EXPECT_EQ(prompts.asked.first(), u"Are you sure you want to clear this list??"_s);
}

TEST_F(TermSetButtonsTest, LoadOneFileKeepsItsNonBlankLines) {
  list.entries = {u"old"_s};
  dialog.nextResult = files.write(u"terms.txt"_s, "one\r\n\r\n   \r\n  two  \r\n");
  LoadTermSets(services);
  EXPECT_EQ(dialog.shown,
            QStringList{
                u"Load List(s) - Hold Ctrl to select multiple list files|Text Files (*.txt)|*.txt|All Files "
                "(*.*)|*.*||2621953"_s});
  EXPECT_EQ(list.entries, (QStringList{u"old"_s, u"one"_s, u"  two  "_s}));
  EXPECT_EQ(settings.writes, QStringList{u"FindSets=::old::one::  two  "_s});
  EXPECT_EQ(pointers, (QList<Pointer>{Pointer::Busy, Pointer::Default}));
}

// A missing file shows one message and a folder gives one error report, and loading goes on past
// both. The list is written once, with what the readable files gave.
TEST_F(TermSetButtonsTest, LoadSeveralFilesGoesOnPastMissingAndUnreadableOnes) {
  files.write(u"a.txt"_s, "alpha\n");
  files.write(u"folder.txt/inner"_s, "");  // a folder where a list was chosen: cannot be read
  files.write(u"b.txt"_s, "beta");
  // A multiple selection comes back as the folder, followed by each chosen name after a NUL
  // character.
  dialog.nextResult = files.root() + u"/\0a.txt\0gone.txt\0folder.txt\0b.txt"_s;
  LoadTermSets(services);
  EXPECT_EQ(list.entries, (QStringList{u"alpha"_s, u"beta"_s}));
  EXPECT_EQ(messages.shown, QStringList{u"File not found"_s});
  ASSERT_EQ(errors.reports.size(), 1u);
  EXPECT_EQ(errors.reports[0].location, u"in FerrowendApp2021/08/31.Form1.PushButton16_Click "_s);
  EXPECT_EQ(errors.reports[0].line, 134);
  EXPECT_EQ(settings.writes, QStringList{u"FindSets=::alpha::beta"_s});
  EXPECT_EQ(pointers.last(), Pointer::Default);
}

// A cancelled dialog and an empty file add and write nothing; across both calls the busy pointer
// appears once.
TEST_F(TermSetButtonsTest, LoadCancelledOrEmptyChangesNothing) {
  LoadTermSets(services);
  dialog.nextResult = files.write(u"empty.txt"_s, "");
  LoadTermSets(services);
  EXPECT_TRUE(list.entries.isEmpty());
  EXPECT_TRUE(settings.writes.isEmpty());
  EXPECT_EQ(pointers, (QList<Pointer>{Pointer::Busy, Pointer::Default}));
}

}  // namespace
}  // namespace ferrowend
