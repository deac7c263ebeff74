/*
 * Checks that the command-line ResultsTextWriter and the window's SaveListViewAsText lay out the
 * same rows identically. Each case's matches go both to the writer (beginFile, append, commit)
 * and, rendered, into a FakeTable, and the expected text is built alongside: a caption row, then
 * one "file\tvalue\t\r\n" row per match. The streamed bytes must equal that text in UTF-8. The
 * saved file must equal it in Windows-1252 when every character fits, and otherwise the same UTF-8
 * preceded by a byte-order mark.
 */
#include "TempFiles.h"
#include "cli/ResultsTextWriter.h"
#include "fakes/FakeOutputs.h"
#include "output/ResultsTextFile.h"
#include "platform/CodePage1252.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace ferrowend::cli {
namespace {
using namespace Qt::Literals::StringLiterals;

struct Match {
  QString file;
  QString chunk;
  qsizetype position;  // 1-based
};

// The name becomes the suffix of each instantiated test.
struct LayoutCase {
  const char* name;
  std::vector<Match> matches;
};

// The same rows through the command line's writer and through the window's save: one layout, so the
// texts are equal and only the encoding differs (UTF-8 without a mark; Windows-1252 where it fits, else
// UTF-8 behind a mark).
class ResultsTextLayoutOfBothWriters : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ResultsTextLayoutOfBothWriters, DifferOnlyInEncoding) {
  QByteArray streamed;
  QBuffer device(&streamed);
  device.open(QIODevice::WriteOnly);
  ResultsTextWriter writer(device);
  testing::FakeTable table;
  QString text = u"File\tValue\t\r\n"_s;
  for (const Match& match : GetParam().matches) {
    const ChunkView chunk = ChunkView::fromUtf16(match.chunk);
    const SnippetRef snippet = LocateSnippet(chunk.size(), match.position, 1);
    writer.beginFile(1, match.file);
    writer.append(chunk, snippet);
    writer.commit();
    // The value is rendered once and shared by the table and the expected text, so any difference
    // can only come from the writers.
    const QString value = RenderSnippet(chunk, snippet);
    table.rows.push_back({{match.file, value}});
    text += match.file + u'\t' + value + u"\t\r\n"_s;
  }
  // flush must succeed before the buffer is compared.
  ASSERT_TRUE(writer.flush());
  EXPECT_EQ(streamed, text.toUtf8());

  testing::TempFiles files;
  const QString path = files.path(u"saved.txt"_s);
  SaveListViewAsText(table, path, [] {});
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // One character outside the code page switches the whole file to UTF-8. In the last case, "café"
  // alone would fit, but the following Chinese row makes the saved file equal the mark plus the
  // streamed bytes.
  const QByteArray expected = cp1252::canEncode(text) ? cp1252::encode(text) : "\xEF\xBB\xBF" + streamed;
  EXPECT_EQ(saved.readAll(), expected);
}

// The third case keeps a tab and CRLF inside a value, showing that neither writer escapes them.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultsTextLayoutOfBothWriters,
    ::testing::Values(
        LayoutCase{"PlainRows", {{u"/a.html"_s, u"one hit"_s, 5}, {u"/b c.html"_s, u"hit"_s, 1}}},
        LayoutCase{"CodePageCharacters",
                   {{u"/caf\u00e9.html"_s, u"\u20ac 5 \u2019 cr\u00e8me"_s, 3}, {u"/b.html"_s, u"x"_s, 1}}},
        LayoutCase{"TabsAndLineBreaksInsideAValueStay", {{u"/a.html"_s, u"a\tb\r\nc"_s, 1}}},
        LayoutCase{"ACharacterOutsideTheCodePageInTheLastRow",
                   {{u"/a.html"_s, u"caf\u00e9"_s, 1}, {u"/\u4e2d.html"_s, u"\u4e2d\u6587"_s, 2}}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ferrowend::cli
