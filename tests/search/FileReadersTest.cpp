#include "search/FileText.h"
#include "search/RFTSFSO.h"

#include "TempFiles.h"
#include "platform/Failure.h"

#include <gtest/gtest.h>

namespace ferrowend {
using namespace Qt::Literals::StringLiterals;
namespace {

QByteArray utf16LE(const QString& text) {
  QByteArray bytes("\xFF\xFE", 2);
  for (QChar ch : text) {
    bytes.append(char(ch.unicode() & 0xFF));
    bytes.append(char(ch.unicode() >> 8));
  }
  return bytes;
}

QList<qsizetype> chunkSizes(const QStringList& chunks) {
  QList<qsizetype> sizes;
  for (const QString& chunk : chunks) sizes.append(chunk.size());
  return sizes;
}

TEST(ReadFileChunks, ChunksHoldAtMost65536Characters) {
  testing::TempFiles files;
  EXPECT_EQ(ReadFileChunks(files.write(QStringLiteral("empty"), {})), QStringList{QString()});
  EXPECT_EQ(chunkSizes(ReadFileChunks(files.write(QStringLiteral("full"), QByteArray(65536, 'x')))),
            (QList<qsizetype>{65536}));
  const QStringList two = ReadFileChunks(files.write(QStringLiteral("over"), QByteArray(65536, 'x') + 'y'));
  EXPECT_EQ(chunkSizes(two), (QList<qsizetype>{65536, 1}));
  EXPECT_EQ(two[1], QStringLiteral("y"));
  EXPECT_EQ(ReadFileChunks(files.write(QStringLiteral("crlf"), "a\r\nb")),
            QStringList{QStringLiteral("a\r\nb")});
}

TEST(ReadFileChunks, DecodedFilesAreChunkedByCharacters) {
  testing::TempFiles files;
  // 65,535 ASCII characters then a two-byte letter and one more: the letter ends the first chunk.
  const QByteArray utf8 = QByteArray(65535, 'x') + "\xC3\xA9z";
  const QStringList fromUtf8 = ReadFileChunks(files.write(QStringLiteral("utf8"), utf8));
  ASSERT_EQ(chunkSizes(fromUtf8), (QList<qsizetype>{65536, 1}));
  EXPECT_EQ(fromUtf8[0].back(), QChar(0xE9));

  const QString text = QString(65536, u'\u20AC') + u"ab";
  EXPECT_EQ(ReadFileChunks(files.write(QStringLiteral("utf16"), utf16LE(text))),
            (QStringList{text.left(65536), u"ab"_s}));
  EXPECT_EQ(ReadFileChunks(files.write(QStringLiteral("bomonly"), "\xEF\xBB\xBF")), QStringList{QString()});
}

TEST(ReadFileLines, SplitsAtLineEndsWithoutATrailingEmptyLine) {
  testing::TempFiles files;
  const struct {
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {"", {QString()}},
      {"one", {u"one"_s}},
      {"one\r\ntwo\r\n", {u"one"_s, u"two"_s}},
      {"one\n\ntwo", {u"one"_s, QString(), u"two"_s}},
      {"mac\rstyle", {u"mac"_s, u"style"_s}},
      {"caf\xE9\n", {QString::fromUtf16(u"caf\u00E9")}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadFileLines(files.write(QStringLiteral("list.txt"), c.bytes)), c.lines)
        << c.bytes.constData();
  }
}

QStringList chunksOf(const QString& path, FileText::Reading reading) {
  QStringList chunks;
  FileText(path, reading).forEachChunk([&](const ChunkView& chunk) { chunks << chunk.mid(0, chunk.size()); });
  return chunks;
}

// Streaming decides the encoding as it reads; it must serve exactly the chunks of reading the file whole,
// wherever the first non-ASCII byte falls relative to chunk and read-block borders.
TEST(FileText, StreamedChunksEqualWholeChunks) {
  testing::TempFiles files;
  constexpr int Block = 4 * 65536;
  const QByteArray ascii(Block + 70000, 'a');
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", {}},
      {"oneChunkExactly", QByteArray(65536, 'a')},
      {"oneBlockExactly", QByteArray(Block, 'a')},
      {"asciiOverTwoBlocks", ascii},
      {"singleByteEarly", "caf\xE9 " + ascii},
      {"singleByteInTheSecondBlock", ascii + "\xE9x" + ascii},
      {"utf8InTheSecondBlock", ascii + "\xC3\xA9" + ascii},
      {"utf8ThenInvalidAtTheEnd", ascii + "\xC3\xA9" + ascii + "\xE9"},
      {"utf8SequenceAcrossTheBlockBorder", QByteArray(Block - 1, 'a') + "\xE2\x82\xAC" + ascii},
      {"leadByteLastInTheFile", ascii + "\xC3"},
      {"utf8Mark", "\xEF\xBB\xBF" + ascii + "\xC3\xA9"},
      {"utf16Mark", QByteArray("\xFF\xFE"
                               "a\0b\0",
                               6)},
  };
  for (const auto& c : cases) {
    const QString path = files.write(QString::fromLatin1(c.name), c.bytes);
    const QStringList whole = chunksOf(path, FileText::Reading::Whole);
    EXPECT_EQ(chunksOf(path, FileText::Reading::Streamed), whole) << c.name;
    EXPECT_EQ(whole, ReadFileChunks(path)) << c.name;
  }
  // The decoded file really is decoded: the euro sign is one character.
  const QString path = files.path(u"utf8SequenceAcrossTheBlockBorder"_s);
  EXPECT_EQ(chunksOf(path, FileText::Reading::Streamed)[3].at(65535), QChar(0x20AC));
}

TEST(FileReaders, MissingFilesAndFoldersFail) {
  testing::TempFiles files;
  EXPECT_THROW(ReadFileChunks(files.path(QStringLiteral("missing"))), Failure);
  EXPECT_THROW(ReadFileLines(files.path(QStringLiteral("missing"))), Failure);
  EXPECT_THROW(ReadFileChunks(files.root()), Failure);
}

}  // namespace
}  // namespace ferrowend
