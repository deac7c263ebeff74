/*
 * Tests of StartStopProcedure, driven through a fake control port and a fake row sink that both
 * write to one shared transcript, so each test can check the exact order of UI updates, sink calls
 * and messages caused by a button press. The fixture writes input files to a temporary folder,
 * sets the term or set list and the case flag on the port, calls PushButton7_Click, then compares
 * the transcript, the stored rows and the error reports. Several tests hook port.onYield to act
 * mid-run: pressing the button again, removing positions or editing the search. Others swap in a
 * reader factory whose source fails part-way, or a sink that records the matched text of each row.
 */
#include "app/StartStopProcedure.h"

#include "TempFiles.h"
#include "fakes/FailingSource.h"
#include "fakes/FakeRowSink.h"
#include "fakes/FakeSearchControls.h"
#include "platform/CodePage1252.h"
#include "platform/Failure.h"
#include "platform/FileReader.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;
using testing::FailingSource;
using testing::FakeRowSink;
using testing::FakeSearchControls;

// The sink's operations in the shared transcript, a run of appends shown as one "append".
QStringList SinkOperations(const QStringList& transcript) {
  // Keeps clear, commit, discard and append by name only, and keeps begin with its path; every
  // other entry, such as caption or pointer, is dropped. For example "begin p", "append x",
  // "append y", "commit" becomes "begin p", "append", "commit".
  QStringList operations;
  for (const QString& entry : transcript) {
    const QString operation = entry.section(u' ', 0, 0);
    // A repeated append is skipped only when the last kept entry is also an append, so appends
    // split by a begin or commit stay separate.
    if (operation == u"append"_s && !operations.isEmpty() && operations.back() == operation) continue;
    if (operation == u"append"_s || operation == u"clear"_s || operation == u"commit"_s ||
        operation == u"discard"_s) {
      operations << operation;
    } else if (operation == u"begin"_s) {
      operations << entry;
    }
  }
  return operations;
}

// Members are built in declaration order. The port comes first because the sink logs into
// port.transcript, and run comes last because it holds both.
class StartStopProcedureTest : public ::testing::Test {
 protected:
  testing::TempFiles files;
  FakeSearchControls port;
  FakeRowSink sink{&port.transcript};
  StartStopProcedure run{port, sink};

  // Writes the bytes into the temporary folder and returns the path that the tests put in
  // port.files.
  QString file(const QString& name, const QByteArray& bytes) { return files.write(name, bytes); }
};

TEST_F(StartStopProcedureTest, RunShowsProgressAppendsRowsAndSaysDone) {
  port.files = {file(u"a.html"_s, "The quick brown fox jumps over the lazy dog"),
                file(u"b.html"_s, "no match"), file(u"c.html"_s, "lazy")};
  port.setSingleTerm(u"lazy"_s);
  run.PushButton7_Click();

  // The progress value is the number of files reached out of three, shown with two decimals: 1/3
  // gives 33.33, 2/3 gives 66.67 and 3/3 gives 100.00. b.html has no match, so it is begun and
  // committed with no append. After the last file, the progress is reset before "Done." and the
  // caption change.
  const QStringList expected = {u"caption Stop Searching"_s,
                                u"pointer 11"_s,
                                u"clear"_s,
                                u"value 33.33"_s,
                                u"text Processing: a.html"_s,
                                u"events"_s,
                                u"pointer 11"_s,
                                u"begin "_s + port.files[0],
                                u"append ...jumps over the lazy dog..."_s,
                                u"commit"_s,
                                u"value 66.67"_s,
                                u"text Processing: b.html"_s,
                                u"events"_s,
                                u"pointer 11"_s,
                                u"begin "_s + port.files[1],
                                u"commit"_s,
                                u"value 100.00"_s,
                                u"text Processing: c.html"_s,
                                u"events"_s,
                                u"pointer 11"_s,
                                u"begin "_s + port.files[2],
                                u"append lazy..."_s,
                                u"commit"_s,
                                u"pointer 0"_s,
                                u"value 0.00"_s,
                                u"text Progress Bar"_s,
                                u"message Done."_s,
                                u"caption Start Searching"_s};
  EXPECT_EQ(port.transcript, expected);
  const std::vector<ResultRow> rows = {{port.files[0], u"...jumps over the lazy dog..."_s},
                                       {port.files[2], u"lazy..."_s}};
  EXPECT_EQ(sink.rows, rows);
}

TEST_F(StartStopProcedureTest, ChecksBeforeARunLeaveTheResultsAlone) {
  sink.rows = {{u"kept"_s, u"row"_s}};
  port.setSingleTerm(u"   "_s);
  port.files = {u"x"_s};
  run.PushButton7_Click();
  // A term that is blank after trimming is reported first and alone. The caption is not touched
  // and the sink is never cleared.
  EXPECT_EQ(port.transcript, QStringList{u"message You forgot to input search text"_s});

  port.transcript.clear();
  port.setSingleTerm(u" x "_s);
  port.files.clear();
  run.PushButton7_Click();
  // With a real term but no files, the message is followed by a caption reset, and the kept row
  // survives because no clear happened.
  EXPECT_EQ(port.transcript, (QStringList{u"message No files added."_s, u"caption Start Searching"_s}));
  EXPECT_EQ(sink.rows.size(), 1u);
}

TEST_F(StartStopProcedureTest, SetModeSkipsTheBlankTermCheckAndListsEntriesInOrderAcrossChunks) {
  // The lengths are 20 + 1 + 20 + 1 + (65536 - 42) = 65536 bytes, exactly one chunk. That puts "a"
  // at 20 and "b" at 41 in chunk0, and the 22 bytes of second form the next chunk, with "b" at 0
  // and "a" at 21.
  const QByteArray first =
      QByteArray(20, '.') + "a" + QByteArray(20, '.') + "b" + QByteArray(65536 - 42, '.');
  const QByteArray second = "b" + QByteArray(20, '.') + "a";
  port.files = {file(u"big.html"_s, first + second)};
  port.setSetMode({u"a"_s, u"b"_s});
  // The blank term is set after set mode is on, to show that set mode ignores it rather than
  // stopping with the forgot-text message.
  port.term = u"  "_s;
  run.PushButton7_Click();
  const QString chunk0 = QString::fromLatin1(first);
  const QString chunk1 = QString::fromLatin1(second);
  // Every row of "a", chunk by chunk, before any row of "b".
  const QStringList expected = {MakeSnippet(chunk0, 21), MakeSnippet(chunk1, 22), MakeSnippet(chunk0, 42),
                                MakeSnippet(chunk1, 1)};
  QStringList values;
  for (const ResultRow& row : sink.rows) values << row.value;
  EXPECT_EQ(values, expected);
  EXPECT_EQ(port.messages(), QStringList{u"message Done."_s});
}

TEST_F(StartStopProcedureTest, EmptySetListReadsEveryFileAndFindsNothing) {
  port.files = {file(u"a.html"_s, "abc")};
  port.setSetMode({});
  run.PushButton7_Click();
  EXPECT_TRUE(sink.rows.empty());
  EXPECT_EQ(port.messages(), QStringList{u"message Done."_s});
}

TEST_F(StartStopProcedureTest, TermAcrossTheChunkBorderIsNotFound) {
  // The term occupies bytes 65534 to 65537. The first 65536-byte chunk ends holding "te" and the
  // next starts with "rm", so neither chunk contains the whole term.
  port.files = {file(u"a.html"_s, QByteArray(65534, '.') + "term")};
  port.setSingleTerm(u"term"_s);
  run.PushButton7_Click();
  EXPECT_TRUE(sink.rows.empty());
}

TEST_F(StartStopProcedureTest, UnreadableFileIsReportedOnceAndTheReportNamesTheFile) {
  // The missing file comes first, to show that one unreadable file yields one report and the run
  // still goes on to b.html.
  port.files = {files.path(u"missing.html"_s), file(u"b.html"_s, "hit")};
  port.setSingleTerm(u"hit"_s);
  run.PushButton7_Click();
  ASSERT_EQ(port.reports.size(), 1u);
  EXPECT_EQ(port.reports[0].line, 142);
  EXPECT_EQ(port.reports[0].location, u"in FerrowendApp2021/08/31.Form1.PushButton7_Click "_s);
  // The description is the path followed by the system's text for the open error.
  EXPECT_EQ(port.reports[0].description, port.files[0] + u": No such file or directory"_s);
  ASSERT_EQ(sink.rows.size(), 1u);
  EXPECT_EQ(sink.rows[0].file, port.files[1]);
  EXPECT_EQ(port.messages(), QStringList{u"message Done."_s});
}

// Special files once blocked at open (a FIFO) or never ended (/dev/zero); only regular files are read.
TEST_F(StartStopProcedureTest, SpecialFilesAreFilesThatCannotBeReadInBothModes) {
  const QString folder = files.root();
  const QString hit = file(u"hit.html"_s, "hit");
  for (const bool setMode : {false, true}) {
    // The fixture's run holds a reference to port, so assigning a fresh FakeSearchControls gives
    // it a clean transcript and reports for each mode. The sink is not replaced; the run's clear
    // empties it, so each mode ends with exactly one row.
    port = FakeSearchControls();
    // /dev/null is a character device and folder is a directory; each gets its own report with
    // UnreadableFileLine, and the regular file after them is still searched.
    port.files = {u"/dev/null"_s, folder, hit};
    port.setOneTerm(u"hit"_s, setMode);
    run.PushButton7_Click();
    ASSERT_EQ(port.reports.size(), 2u) << setMode;
    EXPECT_EQ(port.reports[0], (ErrorReport{u"/dev/null: Not a regular file"_s,
                                            FormLocation("PushButton7_Click"), UnreadableFileLine}));
    EXPECT_EQ(port.reports[1], (ErrorReport{folder + u": Is a directory"_s, FormLocation("PushButton7_Click"),
                                            UnreadableFileLine}));
    EXPECT_EQ(sink.rows, (std::vector<ResultRow>{{hit, u"hit..."_s}})) << setMode;
    EXPECT_EQ(port.messages(), QStringList{u"message Done."_s});
  }
}

// A file read part-way once kept the rows found before the failure and was reported at the chunk loop.
TEST_F(StartStopProcedureTest, FileThatFailsPartWayAddsNoRowsAndIsReportedWhereItIsRead) {
  // Matches in the first read block and beyond it; the read after the first block fails.
  const QByteArray big = QByteArray("hit ").repeated(300000);
  const QString good = file(u"good.html"_s, "hit");
  const QString failing = files.path(u"failing.html"_s);
  for (const bool setMode : {false, true}) {
    port = FakeSearchControls();
    // A separate procedure with a reader factory, sharing the fixture's port and sink. Only the
    // failing path gets the FailingSource; every other path is read from disk.
    StartStopProcedure failingRun(port, sink, [&](const QString& path) -> std::unique_ptr<ByteSource> {
      if (path == failing) return std::make_unique<FailingSource>(big, 4 * 65536);
      return std::make_unique<FileReader>(path);
    });
    port.files = {good, failing, good};
    port.setOneTerm(u"hit"_s, setMode);
    failingRun.PushButton7_Click();
    ASSERT_EQ(port.reports.size(), 1u) << setMode;
    EXPECT_EQ(port.reports[0].line, UnreadableFileLine);
    EXPECT_EQ(port.reports[0].description, failing + u": Input/output error"_s);
    EXPECT_EQ(sink.rows, (std::vector<ResultRow>{{good, u"hit..."_s}, {good, u"hit..."_s}})) << setMode;
    // Only the two good files are committed; the failing file's work ends in discard.
    EXPECT_EQ(port.transcript.count(u"commit"_s), 2);
    // Streamed, the failing file's first rows are appended before the failure, then discarded; read whole
    // (set mode), it fails before any row. Either way it is discarded, never committed.
    const QStringList failingFile = setMode ? QStringList{u"begin "_s + failing, u"discard"_s}
                                            : QStringList{u"begin "_s + failing, u"append"_s, u"discard"_s};
    const QStringList expected = QStringList{u"clear"_s, u"begin "_s + good, u"append"_s, u"commit"_s} +
                                 failingFile + QStringList{u"begin "_s + good, u"append"_s, u"commit"_s};
    EXPECT_EQ(SinkOperations(port.transcript), expected) << setMode;
    EXPECT_EQ(port.messages(), QStringList{u"message Done."_s});
  }
}

// Each file is begun before its rows and committed after them, in both modes; an unreadable file is
// begun and discarded, and a skipped position is never begun.
TEST_F(StartStopProcedureTest, SinkIsToldEachFileBeforeItsRowsInBothModes) {
  const QString a = file(u"a.html"_s, "one two one");
  const QString missing = files.path(u"missing.html"_s);
  const QString b = file(u"b.html"_s, "two");
  struct Mode {
    bool setMode;
    QStringList appends;
  };
  // File a, "one two one", holds "one" twice and "two" once. File b holds only "two", so single
  // mode gives two rows and set mode gives four.
  const Mode modes[] = {{false, {u"one two one..."_s, u"one two one..."_s}},
                        // Set mode: every row of the first entry before any of the second.
                        {true, {u"one two one..."_s, u"one two one..."_s, u"one two one..."_s, u"two..."_s}}};
  for (const Mode& mode : modes) {
    port = FakeSearchControls();
    port.files = {a, missing, b};
    if (mode.setMode) {
      port.setSetMode({u"one"_s, u"two"_s});
    } else {
      port.setSingleTerm(u"one"_s);
    }
    run.PushButton7_Click();
    QStringList operations;
    for (const QString& entry : port.transcript) {
      if (entry.startsWith(u"begin "_s) || entry.startsWith(u"append "_s) || entry == u"commit"_s ||
          entry == u"clear"_s || entry == u"discard"_s) {
        operations << entry;
      }
    }
    QStringList expected{u"clear"_s, u"begin "_s + a};
    // The rows belonging to a: two in single mode, three in set mode (both "one" rows, then
    // "two").
    for (const QString& value : mode.appends.mid(0, mode.setMode ? 3 : 2)) expected << u"append "_s + value;
    expected << u"commit"_s << u"begin "_s + missing << u"discard"_s << u"begin "_s + b;
    if (mode.setMode) expected << u"append two..."_s;
    expected << u"commit"_s;
    EXPECT_EQ(operations, expected) << mode.setMode;
    // rows holds exactly the appended values, so nothing from the discarded missing file is kept.
    EXPECT_EQ(sink.rows.size(), std::size_t(mode.appends.size())) << mode.setMode;
    // Nothing may be left uncommitted once the run has finished.
    EXPECT_TRUE(sink.pending.empty());
  }
}

TEST_F(StartStopProcedureTest, StopDuringTheThirdYieldKeepsThatFilesRowsAndSaysNothing) {
  // Five files of "x x", each giving two rows.
  for (int i = 1; i <= 5; ++i) port.files << file(u"f%1.html"_s.arg(i), "x x");
  port.setSingleTerm(u"x"_s);
  port.onYield = [&](int yield) {
    if (yield != 3) return;
    // The transcript is cleared so the inner check sees only what the stop press writes.
    port.transcript.clear();
    // A press during a run acts as stop: it resets the progress and caption, and neither clears
    // the sink nor posts a message.
    run.PushButton7_Click();
    // The stop press produces exactly these four entries, in this order.
    EXPECT_EQ(port.transcript, (QStringList{u"pointer 0"_s, u"value 0.00"_s, u"text Progress Bar"_s,
                                            u"caption Start Searching"_s}));
  };
  run.PushButton7_Click();
  // The third yield comes before the third file is begun, yet that file is still searched in full.
  // The stop takes effect only after it, so the rows come from files 1 to 3.
  EXPECT_TRUE(run.stopRequested());
  EXPECT_EQ(sink.rows.size(), 6u);  // files 1 to 3, two rows each
  EXPECT_EQ(sink.rows.back().file, port.files[2]);
  EXPECT_TRUE(port.messages().isEmpty());
  EXPECT_EQ(port.caption, u"Start Searching"_s);
}

TEST_F(StartStopProcedureTest, PressWhileStopCaptionNeverStartsARun) {
  // The caption alone decides that the press means stop. The null term would otherwise raise the
  // forgot-text message, and that message is absent.
  port.caption = u"Stop Searching"_s;
  port.setSingleTerm(QString());
  run.PushButton7_Click();
  EXPECT_TRUE(run.stopRequested());
  EXPECT_FALSE(port.transcript.contains(u"clear"_s));
  EXPECT_TRUE(port.messages().isEmpty());
}

TEST_F(StartStopProcedureTest, PositionsRemovedDuringTheRunAreSkipped) {
  port.files = {file(u"a.html"_s, "x"), file(u"b.html"_s, "x"), file(u"c.html"_s, "x")};
  port.setSingleTerm(u"x"_s);
  port.onYield = [&](int yield) {
    // The first yield comes before a.html is begun. Dropping the last position there means c.html
    // is never begun, because the run reads the list's current size on each step.
    if (yield == 1) port.files.removeLast();
  };
  run.PushButton7_Click();
  ASSERT_EQ(sink.rows.size(), 2u);
  // After the removal, port.files[1] is still b.html, which gives the second row.
  EXPECT_EQ(sink.rows[1].file, port.files[1]);
  EXPECT_EQ(port.messages(), QStringList{u"message Done."_s});
}

// The same page stored as Windows-1252, UTF-8 and UTF-16 gives the same rows, also ignoring case.
TEST_F(StartStopProcedureTest, EncodingsOfOnePageGiveTheSameRows) {
  // Three case variants of "café" appear, two near the start and one after 70000 dots, so the last
  // one lies past the first chunk in every encoding.
  const QString page = QString::fromUtf16(u"<p>Caf\u00E9 cr\u00E8me \u20AC5</p>\r\n<td>CAF\u00C9</td>") +
                       QString(70000, u'.') + QString::fromUtf16(u"caf\u00E9");
  // A little-endian UTF-16 byte-order mark is followed by each character's low byte and then its
  // high byte. The explicit length is given so that both mark bytes are kept.
  QByteArray utf16("\xFF\xFE", 2);
  for (QChar ch : page) utf16.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
  const QByteArray singleByte = cp1252::encode(page);
  const QString names[] = {u"cp1252.html"_s, u"utf8.html"_s, u"utf16.html"_s};
  port.files = {file(names[0], singleByte), file(names[1], page.toUtf8()), file(names[2], utf16)};
  port.setSingleTerm(QString::fromUtf16(u"caf\u00E9"));
  port.setMatchCase(false);
  run.PushButton7_Click();
  // Three files with three case-insensitive matches each ("Café", "CAFÉ", "café") give nine rows,
  // stored file by file.
  ASSERT_EQ(sink.rows.size(), 9u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(sink.rows[k].value, sink.rows[3 + k].value);
    EXPECT_EQ(sink.rows[k].value, sink.rows[6 + k].value);
  }
  EXPECT_EQ(sink.rows[0].value,
            QString::fromUtf16(u"<p>Caf\u00E9 cr\u00E8me \u20AC5</p>\r\n<td>CAF\u00C9..."));
  EXPECT_EQ(sink.rows[2].value, u"..."_s + QString(15, u'.') + QString::fromUtf16(u"caf\u00E9..."));
  EXPECT_TRUE(port.reports.empty());
}

// Keeps, for every row, the text its match covers, as the results list would bold it.
class MatchRecordingSink : public FakeRowSink {
 public:
  // The covered text of every appended row, in append order.
  QStringList matched;
  // Records the slice chunk.mid(snippet.start + snippet.matchStart, snippet.matchLength), which
  // treats matchStart as an offset within the snippet, after the base class has stored the row.
  void append(const ChunkView& chunk, const SnippetRef& snippet) override {
    FakeRowSink::append(chunk, snippet);
    matched << chunk.mid(snippet.start + snippet.matchStart, snippet.matchLength);
  }
};

// Without the match's place, a row cannot show which of its characters matched.
TEST(StartStopMatchPlace, EveryRowKnowsWhereItsMatchLiesInBothModes) {
  testing::TempFiles files;
  FakeSearchControls port;
  MatchRecordingSink sink;
  StartStopProcedure run{port, sink};
  port.files = {files.write(u"a.html"_s, "<h1>Name</h1>\r\n\t<p>the NAME, a name</p>")};
  port.setSingleTerm(u"name"_s);
  port.setMatchCase(false);
  run.PushButton7_Click();
  // Case-insensitive single mode matches each spelling once, keeping the text's own case.
  EXPECT_EQ(sink.matched, (QStringList{u"Name"_s, u"NAME"_s, u"name"_s}));

  sink.matched.clear();
  // The same run and sink are used again. "h1>" occurs in both "<h1>" and "</h1>", and "NAME, a"
  // occurs once with match case on.
  port.setSetMode({u"h1>"_s, u"NAME, a"_s});
  port.setMatchCase(true);
  run.PushButton7_Click();
  EXPECT_EQ(sink.matched, (QStringList{u"h1>"_s, u"h1>"_s, u"NAME, a"_s}));
}

// The run keeps a file's searcher for the next while the term and the case stay; an edit made during a
// yield must still be searched for from the next file on, and each set entry must find its own term.
TEST(StartStopSearchers, ReusedSearcherHonoursTermAndCaseEditedBetweenFilesAndEachSetEntry) {
  // One scenario: the starting search, an edit made at the second yield, and the expected rows as
  // file name and matched text.
  struct Case {
    const char* name;
    QStringList terms;  // one term, or the set's entries when setMode
    bool setMode;
    bool matchCase;
    std::function<void(FakeSearchControls&)> editBeforeSecondFile;
    QStringList rows;  // file:matched text
  };
  const auto noEdit = [](FakeSearchControls&) {};
  // Both files hold "One one TWO two". For example, "case turned on" finds One and one in a while
  // case is off, but only one in b once case is on.
  const std::vector<Case> cases = {
      {"term edited",
       {u"one"_s},
       false,
       false,
       [](FakeSearchControls& p) { p.term = u"two"_s; },
       {u"a:One"_s, u"a:one"_s, u"b:TWO"_s, u"b:two"_s}},
      {"case turned on",
       {u"one"_s},
       false,
       false,
       [](FakeSearchControls& p) { p.setMatchCase(true); },
       {u"a:One"_s, u"a:one"_s, u"b:one"_s}},
      {"case turned off",
       {u"one"_s},
       false,
       true,
       [](FakeSearchControls& p) { p.setMatchCase(false); },
       {u"a:one"_s, u"b:One"_s, u"b:one"_s}},
      {"set entries",
       {u"one"_s, u"two"_s, u"One"_s},
       true,
       true,
       noEdit,
       {u"a:one"_s, u"a:two"_s, u"a:One"_s, u"b:one"_s, u"b:two"_s, u"b:One"_s}},
      {"set entry edited",
       {u"one"_s, u"two"_s},
       true,
       true,
       [](FakeSearchControls& p) {
         // The edit replaces the set list directly, so b is searched for "two" and "TWO"
         // case-sensitively.
         p.sets = {u"two"_s, u"TWO"_s};
       },
       {u"a:one"_s, u"a:two"_s, u"b:two"_s, u"b:TWO"_s}},
  };
  for (const Case& c : cases) {
    testing::TempFiles files;
    FakeSearchControls port;
    MatchRecordingSink sink;
    StartStopProcedure run{port, sink};
    port.files = {files.write(u"a"_s, "One one TWO two"), files.write(u"b"_s, "One one TWO two")};
    if (c.setMode) {
      port.setSetMode(c.terms);
    } else {
      port.setSingleTerm(c.terms.front());
    }
    port.setMatchCase(c.matchCase);
    // The second yield comes just before the second file is begun, so the edit applies to b only.
    port.onYield = [&](int yield) {
      if (yield == 2) c.editBeforeSecondFile(port);
    };
    run.PushButton7_Click();
    QStringList rows;
    for (std::size_t i = 0; i < sink.rows.size(); ++i) {
      // Rows and matched text are paired by index, since the recording sink appends to both in the
      // same call.
      rows << QFileInfo(sink.rows[i].file).fileName() + u':' + sink.matched.at(qsizetype(i));
    }
    EXPECT_EQ(rows, c.rows) << c.name;
  }
}

}  // namespace
}  // namespace ferrowend
