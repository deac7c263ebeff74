/*
 * Tests the two-column results model (File and Value), which grows by appending ResultsBatch
 * objects. A batch is filled either from a chunk view plus a SnippetRef, which is rendered into a
 * Value, or from a finished ResultRow. Each append is expected to be one rowsInserted at the end
 * and to leave its batch empty. Paths are stored once and shared, only the File column carries a
 * tick, and MatchSpanRole places the match inside the shown Value. Large tests push single-byte,
 * UTF-16 and UTF-8 rows across storage blocks and read each one back.
 */
#include "results/ResultsTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// Every test runs under Qt's model checker, which aborts on an inconsistent signal or index.
class ResultsTableModelTest : public ::testing::Test {
 protected:
  ResultsTableModel model;
  // Declared after the model so that it is built on a model that already exists, since members are
  // initialised in declaration order.
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};

  // Appends one batch holding one row per path, each showing the whole seven-byte text without
  // leading dots, so each call is exactly one insertion.
  void appendRows(const QStringList& files) {
    ResultsBatch batch;
    const std::string_view text = "snippet";
    for (const QString& file : files) {
      batch.add(file, ChunkView::fromSingleByte(text), {0, qsizetype(text.size()), false});
    }
    model.append(std::move(batch));
  }
  QStringList files() const {
    QStringList list;
    for (qsizetype i = 0; i < model.size(); ++i) list << model.file(i);
    return list;
  }
};

// The value field is the expected rendering: in every case it ends in "..." even when the snippet
// reaches the chunk's end, as in the 14-character Cp1252 case, and it starts with "..." when the
// snippet's third field is set.
struct ChunkCase {
  const char* name;
  QByteArray bytes;  // a single-byte chunk, or
  QString units;     // a UTF-16 chunk when there are no bytes
  SnippetRef snippet;
  QString value;
};

TEST_F(ResultsTableModelTest, RowsFromChunksKeepTheirOrderAndRenderedValue) {
  // In Cp1252Dots the snippet starts at byte 5 and takes 11 characters, "af", the 0xE9 byte shown
  // as é, " costs " and 0x80 shown as €. In Utf16Dots, unit 10 is the K of "Köln".
  const ChunkCase cases[] = {
      {"Cp1252", "caf\xE9 costs \x80 5", {}, {0, 14, false}, u"caf\u00E9 costs \u20AC 5..."_s},
      {"Cp1252Dots", "the caf\xE9 costs \x80 5 today", {}, {5, 11, true}, u"...af\u00E9 costs \u20AC..."_s},
      {"Utf16", {}, u"Gr\u00FC\u00DFe aus K\u00F6ln"_s, {0, 5, false}, u"Gr\u00FC\u00DFe..."_s},
      {"Utf16Dots", {}, u"Gr\u00FC\u00DFe aus K\u00F6ln"_s, {10, 4, true}, u"...K\u00F6ln..."_s},
  };
  ResultsBatch batch;
  for (const ChunkCase& c : cases) {
    // The chunk is a view of a copy that is gone before the rows are read: the batch must copy.
    const QByteArray bytes = c.bytes;
    const QString units = c.units;
    const ChunkView chunk = bytes.isEmpty()
                                ? ChunkView::fromUtf16(units)
                                : ChunkView::fromSingleByte({bytes.constData(), std::size_t(bytes.size())});
    // Checked before the row is added, so that a wrong rendering is reported on its own, apart
    // from anything the batch or model does with the row.
    ASSERT_EQ(RenderSnippet(chunk, c.snippet), c.value) << c.name;
    batch.add(u"C:/pages/"_s + QString::fromLatin1(c.name), chunk, c.snippet);
  }
  model.append(std::move(batch));

  ASSERT_EQ(model.size(), qsizetype(std::size(cases)));
  for (int i = 0; i < model.rowCount(); ++i) {
    const QString file = u"C:/pages/"_s + QString::fromLatin1(cases[i].name);
    // Rows built from chunks start unticked, hence false as the third field.
    EXPECT_EQ(model.row(i), (ResultRow{file, cases[i].value, false})) << cases[i].name;
    EXPECT_EQ(model.data(model.index(i, 0)).toString(), file);
    EXPECT_EQ(model.data(model.index(i, 1)).toString(), cases[i].value);
  }
}

// Whole rows go in as given: the dotted text is not rendered again, the second row's tick stays
// set, an empty Value stays empty, and the 3,145,728-unit row comes back intact with the row after
// it.
TEST_F(ResultsTableModelTest, ResultRowsKeepTheirValueAsGiven) {
  const std::vector<ResultRow> rows = {
      {u"a.html"_s, u"plain"_s, false},
      {u"a.html"_s, u"...dotted..."_s, true},
      {u"b.html"_s, QString(), false},
      {u"c.html"_s, QString(3 * 1024 * 1024, u'\u00E9'), false},  // longer than any storage block
      {u"c.html"_s, u"after the long one"_s, false},
  };
  ResultsBatch batch;
  for (const ResultRow& row : rows) batch.add(row);
  model.append(std::move(batch));

  ASSERT_EQ(model.size(), qsizetype(rows.size()));
  for (qsizetype i = 0; i < model.size(); ++i) EXPECT_EQ(model.row(i), rows[std::size_t(i)]) << i;
}

TEST_F(ResultsTableModelTest, RowsOfSeveralFilesKeepTheirOwnPaths) {
  QString sameTextOtherObject = u"a.html"_s;
  // detach gives the copy its own buffer, so the model can only match it to the earlier "a.html"
  // by its text, not by shared data.
  sameTextOtherObject.detach();
  appendRows({u"a.html"_s, u"a.html"_s, u"b.html"_s, sameTextOtherObject, u"c.html"_s});
  appendRows({u"b.html"_s, u"a.html"_s});
  // Repeats and interleaving, within and across batches, must neither merge nor reorder rows: each
  // row reads back its own path.
  EXPECT_EQ(files(), (QStringList{u"a.html"_s, u"a.html"_s, u"b.html"_s, u"a.html"_s, u"c.html"_s,
                                  u"b.html"_s, u"a.html"_s}));
}

TEST_F(ResultsTableModelTest, EachBatchIsOneInsertionAtTheEnd) {
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  ResultsBatch batch;
  const ResultRow row{u"a.html"_s, u"x"_s};
  for (int i = 0; i < 3; ++i) batch.add(row);
  model.append(std::move(batch));
  // Moving a batch into append leaves it empty and reusable. Appending an empty batch sends no
  // signal, so there are two insertions in all.
  ASSERT_TRUE(batch.isEmpty());  // and ready to be filled again
  for (int i = 0; i < 2; ++i) batch.add(row);
  model.append(std::move(batch));
  model.append(ResultsBatch());

  ASSERT_EQ(inserted.size(), 2);
  // rowsInserted carries the parent, the first row and the last row: rows 0 to 2 for the three-row
  // batch, then rows 3 to 4 for the two-row one.
  EXPECT_EQ(inserted[0], (QVariantList{QVariant::fromValue(QModelIndex()), 0, 2}));
  EXPECT_EQ(inserted[1], (QVariantList{QVariant::fromValue(QModelIndex()), 3, 4}));
  EXPECT_EQ(model.rowCount(), 5);
}

TEST_F(ResultsTableModelTest, OnlyTheFileColumnHasATickThatStartsUnticked) {
  appendRows({u"a.html"_s, u"a.html"_s, u"b.html"_s});
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

  // Ticking a cell reports just that cell as changed, with both top-left and bottom-right at (1,
  // 0).
  EXPECT_TRUE(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].value<QModelIndex>(), model.index(1, 0));
  EXPECT_EQ(changed[0][1].value<QModelIndex>(), model.index(1, 0));
  const struct {
    int row;
    Qt::CheckState state;
  } ticks[] = {{0, Qt::Unchecked}, {1, Qt::Checked}, {2, Qt::Unchecked}};
  for (const auto& t : ticks) {
    EXPECT_EQ(model.data(model.index(t.row, 0), Qt::CheckStateRole).toInt(), t.state) << t.row;
    EXPECT_EQ(model.ticked(t.row), t.state == Qt::Checked) << t.row;
    EXPECT_EQ(model.row(t.row).ticked, t.state == Qt::Checked) << t.row;
  }

  EXPECT_TRUE(model.setData(model.index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_FALSE(model.ticked(1));
  // The Value column refuses a tick and has no check state, and the refused call leaves row 0
  // unticked.
  EXPECT_FALSE(model.setData(model.index(0, 1), Qt::Checked, Qt::CheckStateRole));
  EXPECT_FALSE(model.data(model.index(0, 1), Qt::CheckStateRole).isValid());
  EXPECT_FALSE(model.ticked(0));

  // Only the bits listed are compared, so any other flags the model sets do not matter here.
  const Qt::ItemFlags both = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  EXPECT_EQ(model.flags(model.index(0, 0)) & (both | Qt::ItemIsUserCheckable),
            both | Qt::ItemIsUserCheckable);
  EXPECT_EQ(model.flags(model.index(0, 1)) & (both | Qt::ItemIsUserCheckable), both);
}

// Drawing the match needs its place in the Value as shown, the leading "..." counted; the Value stays exact.
TEST_F(ResultsTableModelTest, MatchSpanRoleGivesTheMatchWithinTheShownValue) {
  // The text is 26 bytes long. "Name" starts at byte 4 and "name" at byte 18, and the snippets are
  // located at positions 5 and 19 with a length of 4.
  const std::string_view text = "<h1>Name</h1>\r\n<p>name</p>";
  const ChunkView chunk = ChunkView::fromSingleByte(text);
  ResultsBatch batch;
  batch.add(u"a.html"_s, chunk, LocateSnippet(chunk.size(), 5, 4));
  batch.add(u"a.html"_s, chunk, LocateSnippet(chunk.size(), 19, 4));
  batch.add(ResultRow{u"b.html"_s, u"given as a whole"_s});
  model.append(std::move(batch));

  // First row: the snippet starts at byte 0 with no dots, so the span is {4, 4}. Second row: the
  // snippet starts at byte 3 with dots, so the match at byte 18 sits 15 into the snippet, plus 3
  // for "...", giving {18, 4}. A whole ResultRow has the default, empty span.
  const struct {
    QString value;
    TextSpan match;
  } expected[] = {{u"<h1>Name</h1>\r\n<p>name</p>..."_s, {4, 4}},
                  {u"...>Name</h1>\r\n<p>name</p>..."_s, {18, 4}},
                  {u"given as a whole"_s, {}}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(model.data(model.index(i, 1)).toString(), expected[i].value) << i;
    const TextSpan span = model.data(model.index(i, 1), MatchSpanRole).value<TextSpan>();
    EXPECT_EQ(span, expected[i].match) << i;
    // MatchSpanRole belongs to the Value column only.
    EXPECT_FALSE(model.data(model.index(i, 0), MatchSpanRole).isValid()) << i;
  }
  // Confirms that offset 18 of the shown Value lands on the second match, with the leading dots
  // counted.
  EXPECT_EQ(expected[1].value.mid(18, 4), u"name"_s);
}

TEST_F(ResultsTableModelTest, FileCountCountsDifferentPaths) {
  EXPECT_EQ(model.fileCount(), 0);
  appendRows({u"a.html"_s, u"a.html"_s, u"b.html"_s});
  appendRows({u"b.html"_s, u"c.html"_s});
  // Three distinct paths over five rows in two batches; clear brings the count back to zero.
  EXPECT_EQ(model.fileCount(), 3);
  model.clear();
  EXPECT_EQ(model.fileCount(), 0);
}

TEST_F(ResultsTableModelTest, HasTheFileAndValueColumns) {
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), u"File"_s);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), u"Value"_s);
}

TEST_F(ResultsTableModelTest, ClearEmptiesTheTableAndItCanFillAgain) {
  appendRows({u"a.html"_s, u"b.html"_s});
  // This tick must not survive the clear: after refilling, row 0 reads unticked.
  model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  model.clear();
  // clear resets the model with one modelReset signal rather than removing rows.
  EXPECT_EQ(reset.size(), 1);
  EXPECT_EQ(model.size(), 0);
  EXPECT_EQ(model.rowCount(), 0);

  appendRows({u"b.html"_s, u"c.html"_s});
  EXPECT_EQ(files(), (QStringList{u"b.html"_s, u"c.html"_s}));
  EXPECT_FALSE(model.ticked(0));
}

// Enough rows and text (distinct, of varying lengths) to fill several storage blocks of each kind; every
// row is checked, so every block border is, wherever it falls. No model checker here: it rescans the
// whole table on each insertion.
TEST(ResultsTableModel, ManyRowsKeepTheirOwnTextAcrossStorageBlocks) {
  ResultsTableModel model;
  constexpr int Rows = 200'000;
  // 200,000 rows in files of 7,000 rows give 29 paths and 29 appends, the last of them holding
  // 4,000 rows.
  constexpr int RowsPerFile = 7'000;
  const auto fileOf = [](int i) { return u"C:/site/page%1.html"_s.arg(i / RowsPerFile); };
  // Texts run from 7 to 30 units. For i = 7 the text is "7 of the resul", which is 14 units.
  const auto textOf = [](int i) { return u"%1 of the results, as a row"_s.arg(i).left(7 + i % 24); };
  ResultsBatch batch;
  for (int i = 0; i < Rows; ++i) {
    const QString text = textOf(i);
    // The last two snippet fields give the match's offset and length, read back through matchSpan.
    // Odd rows get leading dots, offsets cycle through 0 to 4 and lengths through 1 to 3.
    batch.add(fileOf(i), ChunkView::fromUtf16(text), {0, text.size(), i % 2 == 1, i % 5, i % 3 + 1});
    if ((i + 1) % RowsPerFile == 0 || i + 1 == Rows) model.append(std::move(batch));
  }
  // Only the very last row is ticked, so a tick is checked far into the stored table with every
  // other row unticked.
  model.setData(model.index(Rows - 1, 0), Qt::Checked, Qt::CheckStateRole);

  ASSERT_EQ(model.size(), Rows);
  for (int i = 0; i < Rows; ++i) {
    // For i = 7 the expected Value is "...7 of the resul..." and the expected span is {3 + 2, 2}.
    const ResultRow expected{fileOf(i), (i % 2 == 1 ? u"..."_s : QString()) + textOf(i) + u"..."_s,
                             i == Rows - 1};
    // ASSERT stops at the first wrong row instead of reporting thousands of failures.
    ASSERT_EQ(model.row(i), expected) << i;
    ASSERT_EQ(model.matchSpan(i), (TextSpan{(i % 2 == 1 ? 3 : 0) + i % 5, i % 3 + 1})) << i;
  }
}

// Single-byte rows are kept as their bytes and UTF-16 rows as their units, side by side in the same
// blocks: every byte value, odd-sized texts before wide ones, and enough rows to cross block borders.
TEST(ResultsTableModel, SingleByteAndUtf16RowsRoundTripExactlyWhenMixed) {
  ResultsTableModel model;
  constexpr int Rows = 150'000;
  std::string bytes(256 + 64, '\0');
  // The 320 bytes hold every value from 0 to 255 once, then 0 to 63 again.
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k % 256);
  const ChunkView narrow = ChunkView::fromSingleByte(bytes);
  const QString units = u"\u00E9\u20AC\U0001F600 wide units \uFFFD\u0000 end of chunk and more"_s;
  const ChunkView wide = ChunkView::fromUtf16(units);
  const auto snippetOf = [&](int i) {
    const bool isWide = i % 3 == 0;
    const qsizetype size = isWide ? units.size() : qsizetype(bytes.size());
    const qsizetype length = 1 + i % 30;  // odd and even, so wide texts fall on odd byte offsets
    // For i = 1: narrow, length 2, start 7 % 318 = 7, no leading dots; the match fields are zero.
    return SnippetRef{(i * 7) % (size - length), length, i % 2 == 0, 0, 0};
  };
  ResultsBatch batch;
  for (int i = 0; i < Rows; ++i) {
    batch.add(u"/site/p%1.html"_s.arg(i / 1000), i % 3 == 0 ? wide : narrow, snippetOf(i));
    // 150,000 is a multiple of 1,000, so every row gets appended; a remainder would be left
    // unappended in the batch.
    if ((i + 1) % 1000 == 0) model.append(std::move(batch));
  }

  ASSERT_EQ(model.size(), Rows);
  for (int i = 0; i < Rows; ++i) {
    // Each row must equal a fresh rendering of its chunk and snippet, whichever encoding it was
    // stored in.
    ASSERT_EQ(model.value(i), RenderSnippet(i % 3 == 0 ? wide : narrow, snippetOf(i))) << i;
  }
}

// Rows of one path, from several batches and from different string objects, share one stored path.
TEST_F(ResultsTableModelTest, APathIsKeptOnceAcrossFilesAndBatches) {
  QString again = u"/site/a.html"_s;
  // A separate buffer holding the same text, so any sharing seen later comes from the model, not
  // from the caller's string.
  again.detach();
  appendRows({u"/site/a.html"_s, u"/site/b.html"_s});
  appendRows({again, again});
  appendRows({u"/site/b.html"_s});
  EXPECT_EQ(files(), (QStringList{u"/site/a.html"_s, u"/site/b.html"_s, u"/site/a.html"_s, u"/site/a.html"_s,
                                  u"/site/b.html"_s}));
  // Equal data pointers show that rows 0 and 3 read the very same stored path, and likewise rows 1
  // and 4.
  EXPECT_EQ(model.file(0).constData(), model.file(3).constData());
  EXPECT_EQ(model.file(1).constData(), model.file(4).constData());
  EXPECT_EQ(model.fileCount(), 2);
}

// Several files' batches go in as one insertion, in order, each path kept with its rows, and each batch
// is left empty for reuse.
TEST_F(ResultsTableModelTest, SeveralBatchesGoInAsOneInsertionInOrder) {
  // Row 0 already holds /a.html, so the batches' rows start at row 1.
  appendRows({u"/a.html"_s});
  const std::string_view text = "hit";
  const ChunkView chunk = ChunkView::fromSingleByte(text);
  // Batch 1 stays empty and must be skipped without breaking the order of the others.
  std::vector<ResultsBatch> batches(4);
  batches[0].add(u"/b.html"_s, chunk, {0, 3, false});
  batches[0].add(u"/b.html"_s, chunk, {0, 3, false});
  batches[2].add(u"/a.html"_s, chunk, {0, 3, false});
  batches[3].add(u"/c.html"_s, chunk, {1, 2, true});
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  model.append(std::span(batches));
  ASSERT_EQ(inserted.count(), 1);
  // One insertion covering rows 1 to 4.
  EXPECT_EQ(inserted[0][1].toInt(), 1);
  EXPECT_EQ(inserted[0][2].toInt(), 4);
  EXPECT_EQ(files(), (QStringList{u"/a.html"_s, u"/b.html"_s, u"/b.html"_s, u"/a.html"_s, u"/c.html"_s}));
  // The /c.html row shows "hit" from byte 1 for two bytes, with dots: "...it...".
  EXPECT_EQ(model.value(4), u"...it..."_s);
  // /a.html is counted once, although it appears both before and within the batches.
  EXPECT_EQ(model.fileCount(), 3);
  for (const ResultsBatch& batch : batches) EXPECT_TRUE(batch.isEmpty());
  model.append(std::span(batches));
  // All four batches are empty now, so the second call inserts nothing and emits nothing.
  EXPECT_EQ(inserted.count(), 1);
}

// A UTF-8 chunk's rows are kept as the units they decode to, halves of a pair cut by the snippet too.
TEST(ResultsTableModel, Utf8RowsHoldTheUnitsOfTheDecodedText) {
  // Each emoji takes two UTF-16 units but four UTF-8 bytes, so byte and unit positions drift apart
  // as the text goes on.
  const QString text = u"\u00E9\u20AC\U0001F600 utf-8 \U0001F600\U0001F600 text \u00DF end"_s.repeated(3);
  const QByteArray bytes = text.toUtf8();
  // The view gets the bytes and the decoded unit count; snippet positions are given in units.
  const ChunkView utf8 = ChunkView::fromUtf8({bytes.constData(), std::size_t(bytes.size())}, text.size());
  const ChunkView wide = ChunkView::fromUtf16(text);
  ResultsTableModel model;
  ResultsBatch batch;
  // A two-unit snippet at every unit position from 1 on, so some snippets start or end in the
  // middle of an emoji's pair.
  for (qsizetype position = 1; position <= text.size(); ++position) {
    batch.add(u"/site/u.html"_s, utf8, LocateSnippet(text.size(), position, 2));
  }
  model.append(std::move(batch));
  ASSERT_EQ(model.size(), text.size());
  for (qsizetype position = 1; position <= text.size(); ++position) {
    // The reference is the same snippet rendered from the UTF-16 view of the same text.
    ASSERT_EQ(model.value(position - 1), RenderSnippet(wide, LocateSnippet(text.size(), position, 2)))
        << position;
  }
}

}  // namespace
}  // namespace ferrowend
