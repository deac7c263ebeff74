/*
 * Checks LoadListFile and TrimSpaces. RecordingMessages keeps each message shown, so a test can
 * see that a missing file is reported once and an empty file silently.
 */
#include "search/TermListFile.h"

#include "TempFiles.h"
#include "platform/Failure.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

class RecordingMessages : public MessageBoxes {
 public:
  void showMessage(const QString& text) override { shown << text; }
  QStringList shown;
};

// CRLF and LF both end lines. Empty and space-only lines are skipped, and the rest are kept with
// their spaces and tabs, after the entries already present.
TEST(LoadListFile, KeepsNonBlankLinesUnchangedAfterTheEntriesPresent) {
  testing::TempFiles files;
  RecordingMessages messages;
  QStringList list = {u"old"_s};
  LoadListFile(list, files.write(u"terms.txt"_s, "one\r\n\r\n   \r\n  two  \r\n\tthree\n"), messages);
  EXPECT_EQ(list, (QStringList{u"old"_s, u"one"_s, u"  two  "_s, u"\tthree"_s}));
  EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(LoadListFile, MissingFileSaysFileNotFoundAndAddsNothing) {
  testing::TempFiles files;
  RecordingMessages messages;
  QStringList list;
  LoadListFile(list, files.path(u"missing.txt"_s), messages);
  LoadListFile(list, files.write(u"empty.txt"_s, ""), messages);
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(messages.shown, QStringList{u"File not found"_s});
  // A folder cannot be read as a list, and it throws Failure rather than showing a message.
  EXPECT_THROW(LoadListFile(list, files.root(), messages), Failure);
}

// Only spaces are cut; tabs stay, and an all-space string becomes empty.
TEST(TrimSpaces, RemovesSpacesOnly) {
  EXPECT_EQ(TrimSpaces(u"  a b  "), u"a b");
  EXPECT_EQ(TrimSpaces(u"\ta\t"), u"\ta\t");
  EXPECT_TRUE(TrimSpaces(u"    ").isEmpty());
}

}  // namespace
}  // namespace ferrowend
