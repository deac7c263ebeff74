/*
 * Checks that FileBytes exposes a whole file's bytes, keeps them across a move, and reads /proc
 * files that report no size. It also checks that a bad path fails with a Failure giving the
 * platform's number or wording.
 */
#include "platform/FileBytes.h"

#include "TempFiles.h"
#include "platform/Failure.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

TEST(FileBytes, MapsAFileAndKeepsItsBytesWhenMoved) {
  testing::TempFiles files;
  const QString path = files.write(QStringLiteral("a.html"), QByteArray("caf\xE9\r\n", 6));
  FileBytes first(path);
  // Moving hands the bytes over, so the moved object still views all six bytes.
  FileBytes moved(std::move(first));
  EXPECT_EQ(moved.bytes(), std::string_view("caf\xE9\r\n", 6));
  EXPECT_TRUE(FileBytes(files.write(QStringLiteral("empty.html"), QByteArray())).bytes().empty());
}

TEST(FileBytes, ReadsSpecialFilesThatCannotBeMapped) {
  // /proc files report a size of 0 but have content.
  EXPECT_FALSE(FileBytes(QStringLiteral("/proc/self/status")).bytes().empty());
}

TEST(FileBytes, MissingPathsAndFoldersFailWithThePlatformCause) {
  testing::TempFiles files;
  try {
    FileBytes missing(files.path(QStringLiteral("missing.html")));
    FAIL() << "a missing file was read";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), PathNotFoundNumber);
  }
  try {
    FileBytes folder(files.root());
    FAIL() << "a folder was read";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.description(), QStringLiteral("Is a directory"));
  }
  // Braces are needed here: with parentheses the statement would parse as a declaration of a
  // function named QString.
  EXPECT_THROW(FileBytes{QString()}, Failure);
}

}  // namespace
}  // namespace ferrowend
