#include "platform/FolderReuse.h"

#include "TempFiles.h"
#include "platform/Failure.h"
#include "platform/FileReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <chrono>
#include <climits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ferrowend {
namespace {

// What opening and reading the path gives: the bytes, or the failure's wording.
std::string outcome(const QString& path) {
  try {
    return "read: " + FileReader(path).readAll();
  } catch (const Failure& failure) {
    return "failed: " + failure.description().toStdString();
  }
}

QString readText(const QString& path) {
  return QString::fromStdString(FileReader(path).readAll());
}

// Whether a descriptor of this process names the folder, which would keep its disk from being unmounted.
bool heldOpen(const QString& folder) {
  const QDir descriptors(QStringLiteral("/proc/self/fd"));
  for (const QString& entry : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    if (QFileInfo(descriptors.filePath(entry)).symLinkTarget() == folder) return true;
  }
  return false;
}

// Puts a new folder of the same name in place of `folder`, holding `name` with new bytes.
void replaceFolder(const testing::TempFiles& files, const QString& folder, const QString& name) {
  ASSERT_TRUE(QDir().rename(files.path(folder), files.path(folder + u".old")));
  files.write(folder + u'/' + name, "new");
}

// Every path opens through a kept folder exactly as it opens whole: read, or failing with the same words.
TEST(FolderReuse, EveryPathOpensAsItDoesWhole) {
  testing::TempFiles files;
  files.write(QStringLiteral("a.html"), "top");
  files.write(QStringLiteral("sub/a.html"), "sub");
  files.write(QStringLiteral("sub/b.html"), "sub b");
  testing::RawEntries raw(files.root());
  raw.folder("caf\xE9");
  raw.file("caf\xE9/n\xE9.html", "latin");
  raw.link("link", QFile::encodeName(files.path(QStringLiteral("sub"))));
  const QString deep = files.deepFolder(QStringLiteral("deep"), PATH_MAX - 100);
  testing::RawEntries rawDeep(deep);
  rawDeep.file(QByteArray(100 - 2, 'f'), "longest");
  const QString fits = deep + u'/' + QString(100 - 2, u'f');
  // The folder and the name fit, the whole does not: open(2) refuses it, and so must the kept folder.
  rawDeep.file(QByteArray(150, 'h'), "too long");
  const QString tooLong = deep + u'/' + QString(150, u'h');
  ASSERT_GE(QFile::encodeName(tooLong).size(), PATH_MAX);
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(files.root()));
  const QString paths[] = {
      files.path(QStringLiteral("sub/a.html")),
      files.path(QStringLiteral("sub/b.html")),
      QStringLiteral("a.html"),
      QStringLiteral("sub/a.html"),
      QStringLiteral("./sub/../a.html"),
      files.path(QStringLiteral("sub//b.html")),
      files.path(QStringLiteral("link/b.html")),
      QFile::decodeName(QFile::encodeName(files.root()) + "/caf\xE9/n\xE9.html"),
      files.path(QStringLiteral("sub/")),
      files.path(QStringLiteral("sub")),
      files.path(QStringLiteral("sub/missing.html")),
      files.path(QStringLiteral("missing/a.html")),
      files.path(QStringLiteral("a.html/x.html")),
      QStringLiteral("/"),
      fits,
      tooLong,
  };
  std::vector<std::string> whole;
  for (const QString& path : paths) whole.push_back(outcome(path));
  {
    const FolderReuse folders;
    for (std::size_t i = 0; i < std::size(paths); ++i) {
      EXPECT_EQ(outcome(paths[i]), whole[i]) << paths[i].toStdString();
    }
  }
  ASSERT_TRUE(QDir::setCurrent(previous));
  EXPECT_EQ(whole[0], "read: sub");
  EXPECT_EQ(whole[14], "read: longest");
  EXPECT_NE(whole[15], "read: too long");
}

TEST(FolderReuse, NoFolderStaysOpenOnceTheRunEnds) {
  testing::TempFiles files;
  const QString path = files.write(QStringLiteral("sub/a.html"), "a");
  {
    const FolderReuse run;
    {
      const FolderReuse nested;
      EXPECT_EQ(readText(path), u"a");
    }
    EXPECT_EQ(readText(path), u"a");
    EXPECT_TRUE(heldOpen(files.path(QStringLiteral("sub"))));
  }
  EXPECT_FALSE(heldOpen(files.path(QStringLiteral("sub"))));
}

// A kept descriptor names the folder it was opened on: a folder replaced since must not be read as it was
// in a later run, after another folder came between, nor once the span has passed.
TEST(FolderReuse, ReplacedFolderIsReadAnew) {
  enum class Between { NextRun, OtherFolder, SpanPassed };
  for (const Between between : {Between::NextRun, Between::OtherFolder, Between::SpanPassed}) {
    testing::TempFiles files;
    const QString path = files.write(QStringLiteral("sub/a.html"), "old");
    const QString other = files.write(QStringLiteral("other/b.html"), "other");
    std::optional<FolderReuse> run;
    run.emplace();
    EXPECT_EQ(readText(path), u"old");
    replaceFolder(files, QStringLiteral("sub"), QStringLiteral("a.html"));
    switch (between) {
      case Between::NextRun:
        run.reset();
        run.emplace();
        break;
      case Between::OtherFolder:
        EXPECT_EQ(readText(other), u"other");
        break;
      case Between::SpanPassed:
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        break;
    }
    EXPECT_EQ(readText(path), u"new") << static_cast<int>(between);
  }
}

}  // namespace
}  // namespace ferrowend
