#include "platform/Failure.h"
#include "platform/PosixFileSystem.h"

#include "TempFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// A folder with one entry of each kind the folder routines tell apart.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(files.path(u"dir/Sub"_s));
    QDir().mkpath(files.path(u"dir/.hiddenSub"_s));
    QDir().mkpath(files.path(u"dir/b"_s));
    files.write(u"dir/a.html"_s, "x");
    files.write(u"dir/C.HTML"_s, "x");
    files.write(u"dir/.dot.html"_s, "x");
    files.write(u"dir/b.htm"_s, "x");
    files.write(u"dir/noext"_s, "x");
    files.write(u"dir/\u00E9\u20AC\u4E2D\t.html"_s, "x");
    readOnly(files.write(u"dir/.readonly.html"_s, "x"));
    readOnly(files.write(u"dir/locked.html"_s, "x"));
    QFile::link(files.path(u"dir/Sub"_s), files.path(u"dir/linkToSub"_s));
    QFile::link(files.path(u"dir/a.html"_s), files.path(u"dir/linkToFile.html"_s));
    QFile::link(files.path(u"dir/gone"_s), files.path(u"dir/dangling.html"_s));
    ::mkfifo(QFile::encodeName(files.path(u"dir/fifo.html"_s)).constData(), 0644);
  }
  static void readOnly(const QString& path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther);
  }
  QString in(const QString& name) const { return files.path(u"dir/"_s + name); }

  testing::TempFiles files;
  PosixFileSystem fileSystem;
};

TEST_F(PosixFileSystemTest, AttributesAsTheFolderRoutinesCompareThem) {
  const struct {
    QString name;
    int bits;
  } cases[] = {
      {u"Sub"_s, 16},
      {u"Sub/"_s, 16},
      {u".hiddenSub"_s, 18},
      {u"a.html"_s, 32},
      {u".dot.html"_s, 34},
      {u".readonly.html"_s, 35},
      {u"locked.html"_s, 33},
      {u"linkToSub"_s, 1040},
      {u"linkToFile.html"_s, 1056},
      {u"dangling.html"_s, 1024},
  };
  for (const auto& c : cases) EXPECT_EQ(fileSystem.attributes(in(c.name)), c.bits) << c.name.toStdString();
  for (const QString& missing : {in(u"missing"_s), in(u"a.html/x"_s), QString()}) {
    try {
      fileSystem.attributes(missing);
      ADD_FAILURE() << missing.toStdString();
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), PathNotFoundNumber);
    }
  }
}

TEST_F(PosixFileSystemTest, SubfoldersLeaveOutLinksAndFiles) {
  EXPECT_EQ(fileSystem.subfolderNames(in(QString())), (QStringList{u".hiddenSub"_s, u"b"_s, u"Sub"_s}));
  EXPECT_THROW(fileSystem.subfolderNames(in(u"missing/"_s)), Failure);
}

TEST_F(PosixFileSystemTest, FileNamesAreTheExistingFilesThatMatch) {
  EXPECT_EQ(fileSystem.fileNames(in(QString()), u"*.html"_s),
            (QStringList{u".dot.html"_s, u".readonly.html"_s, u"a.html"_s, u"C.HTML"_s, u"linkToFile.html"_s,
                         u"locked.html"_s, u"\u00E9\u20AC\u4E2D\t.html"_s}));
  const QStringList every = fileSystem.fileNames(in(QString()), u"*.*"_s);
  EXPECT_EQ(every.size(), 9);
  EXPECT_TRUE(every.contains(u"noext"_s));
  EXPECT_FALSE(every.contains(u"b"_s));
  EXPECT_FALSE(every.contains(u"linkToSub"_s));
}

TEST_F(PosixFileSystemTest, ExistingFilesAreRegularFilesLinksFollowed) {
  const struct {
    QString path;
    bool exists;
  } cases[] = {
      {in(u"a.html"_s), true},
      {in(u"\u00E9\u20AC\u4E2D\t.html"_s), true},
      {in(u"linkToFile.html"_s), true},
      {in(u"locked.html"_s), true},
      {in(u"Sub"_s), false},
      {in(u"linkToSub"_s), false},
      {in(u"dangling.html"_s), false},
      {in(u"missing"_s), false},
      {QString(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(fileSystem.isExistingFile(c.path), c.exists) << c.path.toStdString();
}

TEST_F(PosixFileSystemTest, OnlyTheSlashIsTheRootFolder) {
  EXPECT_TRUE(fileSystem.isRootFolder(u"/"_s));
  EXPECT_TRUE(fileSystem.isRootFolder(u"//"_s));
  EXPECT_FALSE(fileSystem.isRootFolder(in(u"Sub/"_s)));
  EXPECT_FALSE(fileSystem.isRootFolder(QString()));
}

}  // namespace
}  // namespace ferrowend
