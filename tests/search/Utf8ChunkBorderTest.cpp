#include "search/FileText.h"

#include "fakes/MemorySource.h"
#include "platform/CodePage1252.h"
#include "platform/TextDecoding.h"
#include "search/Searcher.h"
#include "search/Snippet.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ferrowend {
using namespace Qt::Literals::StringLiterals;
namespace {

constexpr qsizetype Chunk = FileText::ChunkSize;

// One row as the search lists it: the chunk it was found in, its position there, its Value, and the
// Value as the results file writes it (UTF-8 straight from the chunk).
struct Row {
  int chunk;
  qsizetype position;
  QString value;
  QByteArray utf8Value;
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << "{chunk " << row.chunk << ", " << row.position << ", \"" << row.value.toStdString() << "\"}";
}

void appendRows(std::vector<Row>& rows, int chunk, const ChunkView& view, const Searcher& searcher,
                qsizetype termSize) {
  searcher.forEachMatch(view, [&](qsizetype position) {
    const SnippetRef snippet = LocateSnippet(view.size(), position, termSize);
    std::string utf8(std::size_t(SnippetUtf8Capacity(snippet)), '\0');
    const char* end = RenderSnippetUtf8(utf8.data(), view, snippet);
    rows.push_back(
        {chunk, position, RenderSnippet(view, snippet), QByteArray(utf8.data(), end - utf8.data())});
  });
}

// The reference: the file decoded whole, cut every 65,536 units and searched as UTF-16 chunks.
std::vector<Row> rowsOfDecodedText(const std::string& bytes, const QString& term, bool ignoreCase) {
  const QString text = DecodeFileText(bytes);
  const Searcher searcher(term, ignoreCase);
  std::vector<Row> rows;
  for (qsizetype at = 0; at < text.size(); at += Chunk) {
    const QString chunk = text.mid(at, Chunk);
    appendRows(rows, int(at / Chunk), ChunkView::fromUtf16(chunk), searcher, term.size());
  }
  return rows;
}

std::vector<Row> rowsOfFile(const std::string& bytes, FileText::Reading reading, const QString& term,
                            bool ignoreCase) {
  const Searcher searcher(term, ignoreCase);
  std::vector<Row> rows;
  int chunk = 0;
  FileText text(
      [&]() -> std::unique_ptr<ByteSource> { return std::make_unique<testing::MemorySource>(bytes); },
      reading);
  text.forEachChunk([&](const ChunkView& view) { appendRows(rows, chunk++, view, searcher, term.size()); });
  return rows;
}

std::string utf16LE(const QString& text) {
  std::string bytes("\xFF\xFE", 2);
  for (const QChar ch : text) {
    bytes += char(ch.unicode() & 0xFF);
    bytes += char(ch.unicode() >> 8);
  }
  return bytes;
}

QString dots(qsizetype count) {
  return QString(count, u'.');
}

const QString Grin = u"\U0001F600"_s;

struct BorderCase {
  const char* name;
  QString text;  // unmarked UTF-8 in the file; also UTF-16 and single-byte where Windows-1252 holds it
  QString term;
  bool ignoreCase;
  std::size_t rows;  // how many the reference lists
};

void PrintTo(const BorderCase& c, std::ostream* out) {
  *out << c.name;
}

class Utf8ChunkBorder : public ::testing::TestWithParam<BorderCase> {};

// Valid UTF-8 is served from its bytes, its chunks cut by counting UTF-16 units, so near a border the
// byte and unit counts part. Whatever the reading, the rows must be those of the decoded text served as
// UTF-16 chunks: each chunk searched alone (a match across a border is not found, as in single-byte and
// UTF-16 files), each snippet cut at its chunk's end or start.
TEST_P(Utf8ChunkBorder, RowsEqualThoseOfTheDecodedText) {
  const BorderCase& c = GetParam();
  const std::string utf8 = c.text.toStdString();
  ASSERT_EQ(DetectTextEncoding(utf8).encoding, TextEncoding::Utf8);
  const std::vector<Row> expected = rowsOfDecodedText(utf8, c.term, c.ignoreCase);
  ASSERT_EQ(expected.size(), c.rows);

  for (const auto reading : {FileText::Reading::Streamed, FileText::Reading::Whole}) {
    EXPECT_EQ(rowsOfFile(utf8, reading, c.term, c.ignoreCase), expected)
        << (reading == FileText::Reading::Whole ? "whole" : "streamed");
  }
  // The same text in the other encodings, whose chunks are cut by characters alone.
  EXPECT_EQ(rowsOfFile(utf16LE(c.text), FileText::Reading::Streamed, c.term, c.ignoreCase), expected)
      << "UTF-16";
  if (cp1252::canEncode(c.text)) {
    const QByteArray singleByte = cp1252::encode(c.text);
    EXPECT_EQ(rowsOfFile(singleByte.toStdString(), FileText::Reading::Streamed, c.term, c.ignoreCase),
              expected)
        << "single-byte";
  }
}

INSTANTIATE_TEST_SUITE_P(
    BorderCases, Utf8ChunkBorder,
    ::testing::Values(
        // Byte 65,536 falls inside the euro sign, the unit border after it.
        BorderCase{"SequenceOverTheByteCount", dots(Chunk - 1) + u"\u20AC\u20ACb"_s, u"\u20AC"_s, false, 2},
        BorderCase{"SequenceEndsTheChunk", dots(Chunk - 1) + u"\u00E9xyz"_s, u"\u00C9"_s, true, 1},
        BorderCase{"SequenceBeginsTheChunk", dots(Chunk) + u"\u00E9xyz"_s, u"\u00C9X"_s, true, 1},
        // The first chunk goes out as ASCII before the rest is known to be UTF-8.
        BorderCase{"AfterAsciiChunks", dots(2 * Chunk - 2) + u"\u0434\u0414\u0434"_s, u"\u0414"_s, true, 3},
        BorderCase{"MatchAcrossTheBorder", dots(Chunk - 3) + u"d\u00E9j\u00E0 vu"_s, u"D\u00C9J\u00C0"_s,
                   true, 0},
        BorderCase{"MatchRightAfterTheBorder", dots(Chunk - 3) + u"d\u00E9j\u00E0 vu"_s, u"\u00E0 v"_s, false,
                   1},
        BorderCase{"PairEndsTheChunk", dots(Chunk - 2) + Grin + u"z"_s, Grin, false, 1},
        BorderCase{"PairBeginsTheChunk", dots(Chunk) + Grin + u"z"_s, Grin + u"Z"_s, true, 1},
        BorderCase{"PairAcrossTheBorder", dots(Chunk - 1) + Grin + u"z"_s, Grin, false, 0},
        BorderCase{"FirstHalfOfAPairAtTheEnd", dots(Chunk - 1) + Grin + u"z"_s, Grin.left(1), false, 1},
        BorderCase{"AfterASecondHalfAtTheStart", dots(Chunk - 1) + Grin + u"z\u00E9"_s, u"Z\u00C9"_s, true,
                   1},
        BorderCase{"PairsOnBothSides", dots(Chunk - 3) + Grin + Grin + Grin + u"."_s, Grin, false, 2}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace ferrowend
