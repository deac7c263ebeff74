#include "platform/FileReader.h"

#include "TempFiles.h"
#include "platform/Failure.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

namespace ferrowend {
namespace {

TEST(FileReader, ReadsInPiecesAndWhole) {
  testing::TempFiles files;
  const QByteArray content = QByteArray(70000, 'x') + "caf\xE9";
  FileReader reader(files.write(QStringLiteral("a.html"), content));
  char head[5];
  EXPECT_EQ(reader.read(head, 5), 5u);
  EXPECT_EQ(std::string(head, 5), "xxxxx");
  EXPECT_EQ(reader.readAll(), std::string(content.constData() + 5, std::size_t(content.size() - 5)));
  EXPECT_TRUE(FileReader(files.write(QStringLiteral("empty.html"), QByteArray())).readAll().empty());
}

// Skipping moves the offset: what follows reads as if the bytes had been read, and a skip past the end
// leaves nothing to read.
TEST(FileReader, SkipPassesOverBytesWithoutReadingThem) {
  testing::TempFiles files;
  const QByteArray content = QByteArray(70000, 'x') + "tail";
  FileReader reader(files.write(QStringLiteral("a.html"), content));
  reader.skip(70000);
  EXPECT_EQ(reader.readAll(), "tail");
  FileReader past(files.path(QStringLiteral("a.html")));
  past.skip(1 << 20);
  char byte;
  EXPECT_EQ(past.read(&byte, 1), 0u);
}

// The read that reaches the size seen at opening may end the file; a file that changed size since
// must still be read to its real end.
TEST(FileReader, FileThatGrewOrShrankAfterOpeningIsReadToItsEnd) {
  struct Case {
    const char* name;
    QByteArray before;
    QByteArray after;
  };
  const Case cases[] = {
      {"grew", QByteArray(1000, 'a'), QByteArray(1000, 'a') + QByteArray(3000, 'b')},
      {"shrank", QByteArray(3000, 'a'), QByteArray(1000, 'c')},
      {"grew past a read", QByteArray(10, 'a'), QByteArray(70000, 'd')},
  };
  for (const Case& c : cases) {
    testing::TempFiles files;
    const QString path = files.write(QStringLiteral("a.html"), c.before);
    FileReader reader(path);
    files.write(QStringLiteral("a.html"), c.after);
    EXPECT_EQ(reader.readAll(), c.after.toStdString()) << c.name;
  }
}

TEST(FileReader, ReadsSpecialFilesThatReportNoSize) {
  // /proc files report a size of 0 but have content.
  EXPECT_NE(FileReader(QStringLiteral("/proc/self/status")).readAll().find("Name:"), std::string::npos);
}

TEST(FileReader, MissingPathsAndFoldersFailWithThePlatformCause) {
  testing::TempFiles files;
  const struct {
    QString path;
    QString description;
    std::optional<int> number;
  } cases[] = {
      {files.path(QStringLiteral("missing.html")), QStringLiteral("No such file or directory"), 76},
      {files.path(QStringLiteral("missing/a.html")), QStringLiteral("No such file or directory"), 76},
      {files.root(), QStringLiteral("Is a directory"), std::nullopt},
      {QString(), QStringLiteral("No such file or directory"), 76},
  };
  for (const auto& c : cases) {
    try {
      FileReader reader(c.path);
      ADD_FAILURE() << "read " << c.path.toStdString();
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.description(), c.description);
      EXPECT_EQ(failure.number(), c.number);
    }
  }
}

// A FIFO blocked the open for ever and /dev/zero never ended: anything but a regular file is refused at
// once, without a read.
TEST(FileReader, SpecialFilesAreRefusedWithoutBlocking) {
  testing::TempFiles files;
  const QString fifo = files.path(QStringLiteral("pipe.html"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& path : {fifo, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
    try {
      FileReader reader(path);
      ADD_FAILURE() << "opened " << path.toStdString();
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.description(), QStringLiteral("Not a regular file")) << path.toStdString();
    }
  }
}

}  // namespace
}  // namespace ferrowend
