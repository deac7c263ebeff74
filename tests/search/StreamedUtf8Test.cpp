#include "search/FileText.h"

#include "fakes/MemorySource.h"
#include "platform/Failure.h"
#include "platform/TextDecoding.h"
#include "search/Searcher.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace ferrowend {
using namespace Qt::Literals::StringLiterals;
namespace {

constexpr std::size_t Block = 4 * 65536;  // the streaming read block

std::string ascii(std::size_t size) {
  return std::string(size, 'a');
}

// A file kept in memory whose every opening is counted, and whose bytes may change between openings:
// the n-th opening reads versions[n], the last version once they run out.
class MemoryFile {
 public:
  explicit MemoryFile(std::vector<std::string> versions) : versions_(std::move(versions)) {}

  FileText::Opener opener() {
    return [this]() -> std::unique_ptr<ByteSource> {
      const std::string& bytes = versions_[std::min(opens_, versions_.size() - 1)];
      ++opens_;
      return std::make_unique<Source>(bytes, largestRead_);
    };
  }
  std::size_t opens() const { return opens_; }
  std::size_t largestRead() const { return largestRead_; }

 private:
  // Notes the largest read any opening was asked for.
  class Source : public testing::MemorySource {
   public:
    Source(std::string bytes, std::size_t& largestRead)
        : MemorySource(std::move(bytes)), largestRead_(largestRead) {}
    std::size_t read(char* into, std::size_t size) override {
      largestRead_ = std::max(largestRead_, size);
      return MemorySource::read(into, size);
    }

   private:
    std::size_t& largestRead_;
  };

  std::vector<std::string> versions_;
  std::size_t opens_ = 0;
  std::size_t largestRead_ = 0;
};

QStringList chunksOf(FileText&& text) {
  QStringList chunks;
  text.forEachChunk([&](const ChunkView& chunk) { chunks << chunk.mid(0, chunk.size()); });
  return chunks;
}

QStringList wholeChunks(const std::string& bytes) {
  MemoryFile file({bytes});
  return chunksOf(FileText(file.opener(), FileText::Reading::Whole));
}

struct SettleCase {
  const char* name;
  std::string bytes;
  TextEncoding encoding;
  std::size_t opens;  // 2 when the rest went past the first buffer that held a non-ASCII byte
};

class StreamedUtf8 : public ::testing::TestWithParam<SettleCase> {};

// An unmarked file is checked for UTF-8 as it is streamed; the chunks must be those of decoding the file
// whole, wherever its first non-ASCII byte falls, and no read may take the file at once.
TEST_P(StreamedUtf8, ChunksEqualWholeFileDecodingWithoutReadingWhole) {
  const SettleCase& c = GetParam();
  ASSERT_EQ(DetectTextEncoding(c.bytes).encoding, c.encoding);
  const QStringList whole = wholeChunks(c.bytes);
  ASSERT_EQ(whole.join(QString()), DecodeFileText(c.bytes));

  MemoryFile file({c.bytes});
  EXPECT_EQ(chunksOf(FileText(file.opener(), FileText::Reading::Streamed)), whole);
  EXPECT_EQ(file.opens(), c.opens);
  EXPECT_LE(file.largestRead(), Block);

  // Bytes that cannot be opened again still give the same text, read whole from the first non-ASCII byte.
  MemoryFile once({c.bytes});
  EXPECT_EQ(chunksOf(FileText(once.opener()(), FileText::Reading::Streamed)), whole);
}

INSTANTIATE_TEST_SUITE_P(
    FirstNonAsciiByte, StreamedUtf8,
    ::testing::Values(
        SettleCase{"EarlyValid", "caf\xC3\xA9 " + ascii(2 * Block), TextEncoding::Utf8, 2},
        SettleCase{"LateValid", ascii(2 * Block + 100) + "\xE2\x82\xAC" + ascii(Block), TextEncoding::Utf8,
                   2},
        SettleCase{"FirstInABlock", ascii(Block) + "\xC3\xA9" + ascii(Block), TextEncoding::Utf8, 2},
        SettleCase{"CutByTheBlockBorder", ascii(Block - 1) + "\xE2\x82\xAC" + ascii(Block),
                   TextEncoding::Utf8, 2},
        SettleCase{"ValidAtTheVeryEnd", ascii(2 * Block) + "\xF0\x9F\x98\x80", TextEncoding::Utf8, 1},
        SettleCase{"InvalidAtTheVeryEnd", "\xC3\xA9" + ascii(2 * Block) + "\xE9", TextEncoding::SingleByte,
                   2},
        SettleCase{"CutOffAtTheVeryEnd", "\xC3\xA9" + ascii(2 * Block) + "\xE2\x82", TextEncoding::SingleByte,
                   2},
        SettleCase{"InvalidInTheSameBuffer", "\xC3\xA9" + ascii(1000) + "\xE9" + ascii(2 * Block),
                   TextEncoding::SingleByte, 1},
        SettleCase{"SmallValid", "caf\xC3\xA9", TextEncoding::Utf8, 1},
        SettleCase{"DenseTwoByteText",
                   []() {
                     std::string text;
                     for (std::size_t i = 0; i < Block; ++i) text += "\xC3\xA9";
                     return text + "z";
                   }(),
                   TextEncoding::Utf8, 2}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Text of 1- to 4-byte characters over several read blocks, so that the bytes kept from one block to the
// next hold whole and cut sequences: marked (its body begins 3 bytes in, off the 64-byte steps of the
// check) and unmarked, where the kept bytes keep the units counted for them.
TEST(StreamedUtf8Text, MixedTextOverSeveralBlocksGivesTheWholeFileChunks) {
  const std::string pieces[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "<td>"};
  std::string mixed;
  for (unsigned seed = 7; mixed.size() < 3 * Block + 1000; seed = seed * 1103515245 + 12345)
    mixed += pieces[(seed >> 16) % std::size(pieces)];
  for (const std::string& bytes : {mixed, "\xEF\xBB\xBF" + mixed, "z" + mixed}) {
    const QStringList whole = wholeChunks(bytes);
    ASSERT_EQ(whole.join(QString()), DecodeFileText(bytes));
    MemoryFile file({bytes});
    EXPECT_EQ(chunksOf(FileText(file.opener(), FileText::Reading::Streamed)), whole) << bytes.substr(0, 3);
    EXPECT_LE(file.largestRead(), Block);
  }
}

struct Served {
  QStringList chunks;
  int restarts = 0;
};

Served serveWithRestart(FileText&& text) {
  Served served;
  text.forEachChunk([&](const ChunkView& chunk) { served.chunks << chunk.mid(0, chunk.size()); },
                    [&] {
                      served.chunks.clear();
                      ++served.restarts;
                    });
  return served;
}

// Read once: UTF-8 is served as it is checked. A file that breaks after UTF-8 chunks went out is served
// again from its start, as single-byte text; one that breaks before any went out needs no new start.
TEST(StreamedUtf8, WithARestartTheFileIsReadOnceAndABrokenFileStartsAgain) {
  const struct {
    const char* name;
    std::string bytes;
    int restarts;
    std::size_t opens;
  } cases[] = {
      {"ValidThroughout", "caf\xC3\xA9 " + ascii(3 * Block), 0, 1},
      {"BrokenAtTheEnd", "caf\xC3\xA9 " + ascii(3 * Block) + "\xE9", 1, 2},
      {"BrokenInTheFirstBlock", "caf\xC3\xA9 \xE9" + ascii(3 * Block), 0, 1},
      {"BrokenBeforeAChunkWasFull", ascii(Block) + "\xC3\xA9" + ascii(1000) + "\xE9" + ascii(Block), 0, 1},
      {"CutOffAtTheEnd", ascii(Block) + "\xC3\xA9" + ascii(2 * Block) + "\xF0\x9F", 1, 2},
  };
  for (const auto& c : cases) {
    MemoryFile file({c.bytes});
    const Served served = serveWithRestart(FileText(file.opener(), FileText::Reading::Streamed));
    EXPECT_EQ(served.chunks, wholeChunks(c.bytes)) << c.name;
    EXPECT_EQ(served.restarts, c.restarts) << c.name;
    EXPECT_EQ(file.opens(), c.opens) << c.name;
  }
}

// A term is searched inside one chunk: the one that straddles a border in UTF-8 text is not found, the
// halves on either side are, at the positions whole decoding gives.
TEST(StreamedUtf8, ATermAcrossAChunkBorderIsNotFound) {
  const std::string bytes = ascii(65535) + "\xC3\xA9" + "b" + ascii(Block);
  const auto positionsOf = [&](const QString& term) {
    MemoryFile file({bytes});
    QList<std::pair<int, qsizetype>> positions;
    int chunk = 0;
    const Searcher searcher(term, true);
    FileText(file.opener(), FileText::Reading::Streamed)
        .forEachChunk(
            [&](const ChunkView& view) {
              searcher.forEachMatch(view, [&](qsizetype p) { positions.append({chunk, p}); });
              ++chunk;
            },
            [] {});
    return positions;
  };
  EXPECT_TRUE(positionsOf(u"\u00C9B"_s).isEmpty());
  EXPECT_EQ(positionsOf(u"\u00C9"_s), (QList<std::pair<int, qsizetype>>{{0, 65536}}));
  EXPECT_EQ(positionsOf(u"ba"_s), (QList<std::pair<int, qsizetype>>{{1, 1}}));
}

// A file larger than one read is looked through for the term before it is served: one with no place
// that may hold it is read once and serves nothing; one where the term turns up later, even across the
// border of two reads, is read again and searched as without the look.
TEST(StreamedUtf8, ALargeFileIsLookedThroughForTheTermBeforeItIsServed) {
  const auto repeated = [](std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
  };
  const QString term = u"\u0434\u0430\u043D\u043D\u044B\u0435"_s;
  const std::string word = term.toUtf8().toStdString();
  const struct {
    const char* name;
    std::string bytes;
    std::size_t opens;
  } cases[] = {
      {"Nowhere", "caf\xC3\xA9 " + ascii(3 * Block), 1},
      {"InTheFirstRead", ascii(1000) + word + ascii(3 * Block), 1},
      {"InALaterRead", "caf\xC3\xA9 " + ascii(2 * Block) + word + ascii(1000), 2},
      // A hundred two-byte characters move the chunk borders off the borders of the reads.
      {"AcrossTwoReads", repeated("\xC3\xA9", 100) + ascii(Block - 205) + word + ascii(Block), 2},
  };
  const Searcher searcher(term, true);
  const FileText::MayHold mayHold{[&](std::string_view bytes) { return searcher.mayOccurIn(bytes); },
                                  searcher.mostBytes()};
  for (const auto& c : cases) {
    const auto matches = [&](bool look) {
      MemoryFile file({c.bytes});
      QList<std::pair<int, qsizetype>> found;
      int chunk = 0;
      FileText(file.opener(), FileText::Reading::Streamed)
          .forEachChunk(
              [&](const ChunkView& view) {
                searcher.forEachMatch(view, [&](qsizetype p) { found.append({chunk, p}); });
                ++chunk;
              },
              [] {}, look ? mayHold : FileText::MayHold{});
      return std::make_pair(found, file.opens());
    };
    const auto [looked, opens] = matches(true);
    EXPECT_EQ(looked, matches(false).first) << c.name;
    EXPECT_EQ(looked.isEmpty(), std::string_view(c.name) == "Nowhere") << c.name;
    EXPECT_EQ(opens, c.opens) << c.name;
  }
}

// A file changed between the checking and the decoding reading is decoded by the encoding the check
// settled: its broken UTF-8 gives U+FFFD, as decoding marked UTF-8 whole does.
TEST(StreamedUtf8, AFileChangedBetweenTheReadingsIsDecodedByTheSettledEncoding) {
  const std::string checked = ascii(Block) + "\xC3\xA9" + ascii(Block);
  const std::string changed = ascii(Block) + "\xC3(" + ascii(Block) + "\xFF";
  MemoryFile file({checked, changed});
  const QStringList chunks = chunksOf(FileText(file.opener(), FileText::Reading::Streamed));
  EXPECT_EQ(file.opens(), 2u);
  for (qsizetype i = 0; i + 1 < chunks.size(); ++i) ASSERT_EQ(chunks[i].size(), 65536);
  EXPECT_EQ(chunks.join(QString()), DecodeFileText("\xEF\xBB\xBF" + changed));
}

// A file cut short before the second reading keeps the chunks served before, and adds none.
TEST(StreamedUtf8, AFileCutShortBeforeTheSecondReadingKeepsWhatWasServed) {
  const std::string checked = ascii(Block) + "\xC3\xA9" + ascii(Block);
  MemoryFile file({checked, "tiny"});
  const QStringList chunks = chunksOf(FileText(file.opener(), FileText::Reading::Streamed));
  EXPECT_EQ(chunks, QStringList(4, QString(65536, u'a')));
}

// A file that cannot be opened again fails the way a failed read does.
TEST(StreamedUtf8, AFileGoneBeforeTheSecondReadingFails) {
  const std::string checked = ascii(Block) + "\xC3\xA9" + ascii(Block);
  MemoryFile file({checked});
  bool opened = false;
  const FileText::Opener openOnce = [&]() -> std::unique_ptr<ByteSource> {
    if (opened) throw Failure(u"No such file or directory"_s);
    opened = true;
    return file.opener()();
  };
  FileText text(openOnce, FileText::Reading::Streamed);
  QStringList chunks;
  EXPECT_THROW(text.forEachChunk([&](const ChunkView& chunk) { chunks << chunk.mid(0, chunk.size()); }),
               Failure);
  EXPECT_EQ(chunks, QStringList(4, QString(65536, u'a')));
}

}  // namespace
}  // namespace ferrowend
