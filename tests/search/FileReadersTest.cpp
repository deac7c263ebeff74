#include "search/FileText.h"

#include "platform/FileReader.h"
#include "search/FileReaders.h"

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
      // A list read as a page is: in the encoding it declares.
      {"<?xml version='1.0' encoding='koi8-r'?>\n\xED\xCF\xD3\xCB\xD7\xC1\n",
       {u"<?xml version='1.0' encoding='koi8-r'?>"_s,
        QString::fromUtf16(u"\u041C\u043E\u0441\u043A\u0432\u0430")}},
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

// Reads a file both ways and checks the chunks against the text it should give.
void expectChunksOfText(const QString& path, const QString& text, const std::string& label) {
  for (const auto reading : {FileText::Reading::Streamed, FileText::Reading::Whole}) {
    const QStringList chunks = chunksOf(path, reading);
    for (qsizetype i = 0; i + 1 < chunks.size(); ++i) ASSERT_EQ(chunks[i].size(), 65536) << label;
    const QString joined = chunks.join(QString());
    // The texts are long: name where they part instead of printing them.
    qsizetype at = 0;
    while (at < joined.size() && at < text.size() && joined[at] == text[at]) ++at;
    ASSERT_TRUE(joined == text) << label << (reading == FileText::Reading::Whole ? " whole" : " streamed")
                                << ": the texts part at " << at << " of " << text.size();
  }
}

struct BorderSequence {
  const char* name;
  QByteArray bytes;
  QString text;
};

// Places each sequence so that the border falls before, inside and after it, with and without text after.
void expectSequencesAcrossBorders(const QByteArray& mark, const std::vector<BorderSequence>& sequences,
                                  const QByteArray& unit, const QByteArray& tail, const QString& tailText,
                                  const QString& markText = {}) {
  testing::TempFiles files;
  constexpr qsizetype StepBytes = 32768;
  for (const BorderSequence& sequence : sequences) {
    // The decode step's border, and the chunk border (65,536 one-unit characters).
    for (const qsizetype border : {StepBytes, 65536 * unit.size()}) {
      for (qsizetype shift = 0; shift <= sequence.bytes.size(); shift += unit.size()) {
        for (const bool withTail : {true, false}) {
          // A declaration is text, and counts toward the border.
          const qsizetype padUnits = (border - shift - markText.size()) / unit.size();
          const QByteArray bytes = mark + unit.repeated(padUnits) + sequence.bytes + (withTail ? tail : "");
          const QString text =
              markText + QString(padUnits, u'a') + sequence.text + (withTail ? tailText : QString());
          const std::string label = std::string(sequence.name) + " border " + std::to_string(border) +
                                    " shift " + std::to_string(shift) + (withTail ? " tail" : " end");
          expectChunksOfText(files.write(u"border"_s, bytes), text, label);
        }
      }
    }
  }
}

// A marked UTF-8 file lost the character after a broken sequence cut by the 32,768-byte decode step:
// the decoder kept the broken start from one step and swallowed the next character. Each sequence, valid
// or broken, must decode as inside the text wherever a border falls, and as U+FFFD at the very end: one
// for each maximal subpart, as the Encoding Standard decodes UTF-8. A page that declares UTF-8 is read
// the same way.
TEST(FileText, MarkedUtf8SequencesCutByADecodeStepKeepTheNextCharacter) {
  const QString r1 = QString(1, QChar(0xFFFD));
  const std::vector<BorderSequence> sequences = {
      {"twoByte", "\xC3\xA9", QString::fromUtf16(u"\u00E9")},
      {"threeByte", "\xE2\x82\xAC", QString::fromUtf16(u"\u20AC")},
      {"fourByte", "\xF0\x9F\x98\x80", QString::fromUtf16(u"\U0001F600")},
      {"cutTwoByte", "\xC3", r1},
      {"cutThreeByte", "\xE2\x82", r1},
      {"cutFourByte", "\xF0\x9F\x98", r1},
      {"cutFourByteThenLead", "\xF0\x9F\xC3\xA9", r1 + QString::fromUtf16(u"\u00E9")},
      {"loneContinuation", "\x80", r1},
      {"overlong", "\xC0\xAF", r1.repeated(2)},
      {"encodedSurrogate", "\xED\xA0\x80", r1.repeated(3)},
      {"beyondUnicode", "\xF4\x90\x80\x80", r1.repeated(4)},
      {"invalidLead", "\xFF", r1},
  };
  expectSequencesAcrossBorders("\xEF\xBB\xBF", sequences, "a", "zz", u"zz"_s);
  expectSequencesAcrossBorders("<meta charset=utf-8>", sequences, "a", "zz", u"zz"_s,
                               u"<meta charset=utf-8>"_s);
}

// Unmarked valid UTF-8 is served from its bytes and cut by counting UTF-16 units: a border that falls
// inside a four-byte sequence leaves its first half at the end of one chunk and its second half at the
// start of the next, as decoding the file whole does.
TEST(FileText, Utf8ServedAsBytesIsCutWhereDecodingCutsIt) {
  const std::vector<BorderSequence> sequences = {
      {"twoByte", "\xC3\xA9", QString::fromUtf16(u"\u00E9")},
      {"threeByte", "\xE2\x82\xAC", QString::fromUtf16(u"\u20AC")},
      {"fourByte", "\xF0\x9F\x98\x80", QString::fromUtf16(u"\U0001F600")},
  };
  expectSequencesAcrossBorders("", sequences, "a", "zz", u"zz"_s);

  // Every border inside a pair: one ASCII character, then four-byte characters only.
  testing::TempFiles files;
  const QString pair = QString::fromUtf16(u"\U0001F600");
  for (const int pairs : {65536, 100000}) {
    const QString text = u"a"_s + pair.repeated(pairs);
    expectChunksOfText(files.write(u"pairs"_s, text.toUtf8()), text, std::to_string(pairs) + " pairs");
  }
}

TEST(FileText, Utf16PairsAndOddBytesAcrossADecodeStep) {
  const std::vector<BorderSequence> littleEndian = {
      {"pair", QByteArray("\x3D\xD8\x00\xDE", 4), QString::fromUtf16(u"\U0001F600")},
      {"loneHigh", QByteArray("\x00\xD8", 2), QString(1, QChar(0xD800))},
      {"loneLow", QByteArray("\x00\xDC", 2), QString(1, QChar(0xDC00))},
  };
  expectSequencesAcrossBorders("\xFF\xFE", littleEndian, QByteArray("a\0", 2), QByteArray("z\0", 2), u"z"_s);
  const std::vector<BorderSequence> bigEndian = {
      {"pair", QByteArray("\xD8\x3D\xDE\x00", 4), QString::fromUtf16(u"\U0001F600")},
  };
  expectSequencesAcrossBorders("\xFE\xFF", bigEndian, QByteArray("\0a", 2), QByteArray("\0z", 2), u"z"_s);
  // An odd last byte is a broken unit, also alone in the last decode step (Qt kept it as state there).
  testing::TempFiles files;
  for (const qsizetype units : {16383, 16384}) {
    const QByteArray bytes = QByteArray("\xFF\xFE", 2) + QByteArray("a\0", 2).repeated(units) + "b";
    expectChunksOfText(files.write(u"odd"_s, bytes), QString(units, u'a') + QChar(0xFFFD),
                       "odd after " + std::to_string(units));
  }
}

// A file is left unserved when its bytes cannot hold the term; a file marked as UTF-16 is always
// served, its bytes being no reading the term's forms are made for.
TEST(FileText, FileWhoseBytesCannotHoldTheTermIsNotServed) {
  testing::TempFiles files;
  const QString plain = files.write(u"plain.html"_s, "caf\xC3\xA9 au lait");
  const QString wide = files.write(u"wide.html"_s, QByteArray("\xFF\xFE"
                                                              "a\0b\0",
                                                              6));
  const QString large = files.write(u"large.html"_s, QByteArray("x").repeated(600000));
  const auto chunksServed = [](FileText&& text, bool mayHold) {
    int served = 0;
    text.forEachChunk([&](const ChunkView&) { ++served; }, {},
                      {[&](std::string_view) { return mayHold; }, 1});
    return served;
  };
  const auto streamed = [](const QString& path) { return FileText(path, FileText::Reading::Streamed); };
  EXPECT_EQ(chunksServed(streamed(plain), false), 0);
  EXPECT_EQ(chunksServed(streamed(plain), true), 1);
  EXPECT_EQ(chunksServed(streamed(wide), false), 1);
  // Larger than one read: looked through first, as it can be opened again; opened once only, it is
  // served as before.
  EXPECT_EQ(chunksServed(streamed(large), false), 0);
  EXPECT_EQ(chunksServed(FileText(std::make_unique<FileReader>(large), FileText::Reading::Streamed), false),
            10);
}

TEST(FileReaders, MissingFilesAndFoldersFail) {
  testing::TempFiles files;
  EXPECT_THROW(ReadFileChunks(files.path(QStringLiteral("missing"))), Failure);
  EXPECT_THROW(ReadFileLines(files.path(QStringLiteral("missing"))), Failure);
  EXPECT_THROW(ReadFileChunks(files.root()), Failure);
}

}  // namespace
}  // namespace ferrowend
