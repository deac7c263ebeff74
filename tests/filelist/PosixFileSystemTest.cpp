/*
 * Checks the POSIX file system layer against a real temporary folder built in SetUp. The folder
 * holds one entry of each kind: subfolders (one hidden), files differing by case and extension, a
 * non-ASCII name containing a tab, read-only files, links to a folder, to a file and to nowhere,
 * and a FIFO. Tests cover attribute bits, subfolder and file listings, existence checks, names
 * that are not UTF-8 or are too long, and root detection.
 */
#include "platform/Failure.h"
#include "platform/PosixFileSystem.h"

#include "TempFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// A folder with one entry of each kind the folder routines tell apart.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(files.path(u"dir/Sub"_s));
    QDir().mkpath(files.path(u"dir/.hiddenSub"_s));
    // A folder without an extension, which "*.*" must still leave out of the file names.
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
    // dir/gone is never created, so this link dangles.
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
  // Reading across the cases: a leading dot adds 2, read-only adds 1, a link adds 1024 to its
  // target's value, a dangling link gives 1024 alone, and a trailing slash changes nothing.
  for (const auto& c : cases) EXPECT_EQ(fileSystem.attributes(in(c.name)), c.bits) << c.name.toStdString();
  // A missing name, a path through a file and the empty path all throw Failure carrying
  // PathNotFoundNumber instead of returning.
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
  // Only real folders are listed, hidden ones included and ordered ignoring case; linkToSub and
  // files stay out, and a missing folder throws.
  EXPECT_EQ(fileSystem.subfolderNames(in(QString())), (QStringList{u".hiddenSub"_s, u"b"_s, u"Sub"_s}));
  EXPECT_THROW(fileSystem.subfolderNames(in(u"missing/"_s)), Failure);
}

TEST_F(PosixFileSystemTest, FileNamesAreTheExistingFilesThatMatch) {
  // The link to a file counts, and dot-files and read-only files are included; the dangling link,
  // the FIFO and b.htm are not.
  EXPECT_EQ(fileSystem.fileNames(in(QString()), u"*.html"_s),
            (QStringList{u".dot.html"_s, u".readonly.html"_s, u"a.html"_s, u"C.HTML"_s, u"linkToFile.html"_s,
                         u"locked.html"_s, u"\u00E9\u20AC\u4E2D\t.html"_s}));
  const QStringList every = fileSystem.fileNames(in(QString()), u"*.*"_s);
  // Nine names: every regular file or link to one, noext included, but neither the folder b nor
  // the link to a folder.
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
  // Only regular files, links followed: a folder, a link to it, a dangling link, a missing name
  // and the empty path are all false.
  for (const auto& c : cases) EXPECT_EQ(fileSystem.isExistingFile(c.path), c.exists) << c.path.toStdString();
}

TEST_F(PosixFileSystemTest, NamesThatAreNotUtf8AreLeftOutAndToldOnce) {
  const QString odd = files.path(u"odd"_s);
  QDir().mkpath(odd);
  testing::RawEntries raw(odd);
  raw.file("bad\xFF.html");
  raw.file("bad\xC3(.txt");       // a broken sequence, and not "*.html"
  raw.file("over\xC0\xAF.html");  // an overlong "/"
  raw.file("\xEF\xBF\xBD.html");  // U+FFFD itself is a valid name
  raw.file("good.html");
  raw.folder("sub\xFF");
  raw.folder("Sub");
  QList<QByteArray> told;
  // The callback receives each left-out path as raw bytes, folder included, once per name.
  PosixFileSystem telling([&](const QByteArray& path) { told << path; });
  const QByteArray in = QFile::encodeName(odd) + '/';

  // The U+FFFD name is valid and kept; of the broken names, only those the pattern selects are
  // told.
  EXPECT_EQ(telling.fileNames(odd, u"*.html"_s), (QStringList{u"good.html"_s, u"\uFFFD.html"_s}));
  EXPECT_EQ(told, (QList<QByteArray>{in + "bad\xFF.html", in + "over\xC0\xAF.html"}));
  told.clear();
  EXPECT_EQ(telling.subfolderNames(odd + u'/'), QStringList{u"Sub"_s});
  EXPECT_EQ(told, QList<QByteArray>{in + "sub\xFF"});
  // Nobody needs to be told: the listing leaves them out all the same.
  EXPECT_EQ(fileSystem.fileNames(odd, u"*.*"_s).size(), 2);
}

// The platform takes a path of PATH_MAX - 1 bytes and refuses a longer one.
TEST_F(PosixFileSystemTest, FilesWhosePathIsOverThePlatformLimitAreNotListed) {
  const QString deep = files.deepFolder(u"deep"_s, PATH_MAX - 100);
  // fits is 98 characters; with deep's PATH_MAX - 100 bytes and one separator, the full path is
  // PATH_MAX - 1 bytes, the longest accepted, and over is one byte more.
  const QString fits = QString(100 - 2 - 5, u'f') + u".html";  // the separator, and the NUL
  const QString over = u'g' + fits;
  testing::RawEntries raw(deep);
  for (const QString& name : {fits, over}) raw.file(QFile::encodeName(name));
  raw.link("link.html", QFile::encodeName(deep + u'/' + fits));

  // The name that is too long is left out, while a link inside deep pointing at fits is kept.
  EXPECT_EQ(fileSystem.fileNames(deep, u"*.html"_s), (QStringList{fits, u"link.html"_s}));
  // Listing agrees with the check each name stands for.
  EXPECT_TRUE(fileSystem.isExistingFile(deep + u'/' + fits));
  EXPECT_FALSE(fileSystem.isExistingFile(deep + u'/' + over));
}

TEST_F(PosixFileSystemTest, OnlyTheSlashIsTheRootFolder) {
  // Repeated slashes still count as the root, but a real folder and the empty path do not.
  EXPECT_TRUE(fileSystem.isRootFolder(u"/"_s));
  EXPECT_TRUE(fileSystem.isRootFolder(u"//"_s));
  EXPECT_FALSE(fileSystem.isRootFolder(in(u"Sub/"_s)));
  EXPECT_FALSE(fileSystem.isRootFolder(QString()));
}

}  // namespace
}  // namespace ferrowend
