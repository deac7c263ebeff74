/*
 * Runs RunSearchCommand in-process and checks what one run gives: the bytes collected in rows, the
 * text of the error stream collected in messages, and the exit status. Each test writes pages and
 * lists through files, sets input and onTerminal when it needs them, then calls run or runBytes;
 * every call replaces messages with the new run's text. The tests cover the text and JSON row
 * layouts, term lists, --files-from, progress lines, output files, usage errors and folder
 * scanning. The last test starts the built program as its own process to check its real streams
 * and exit status.
 */
#include "cli/SearchCommand.h"

#include "TempFiles.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>

namespace ferrowend::cli {
namespace {
using namespace Qt::Literals::StringLiterals;

// Runs the command in-process with its output in memory.
class SearchCommandTest : public ::testing::Test {
 protected:
  testing::TempFiles files;
  // Bytes the command writes to its row device: rows, and also the usage and version text.
  QByteArray rows;
  // Decoded as UTF-8 from the error stream after each run, so the previous run's text never
  // remains.
  QString messages;
  // Read by the command as standard input, for example as the list named by "--files-from -".
  QByteArray input;

  // Passed to the command as whether its error stream is a terminal; when true the progress line
  // is drawn and erased among the messages.
  bool onTerminal = false;

  // Encodes every argument as UTF-8; tests that need an argument which is not UTF-8 call runBytes
  // directly.
  int run(const QStringList& arguments) {
    QList<QByteArray> bytes;
    for (const QString& argument : arguments) bytes.append(argument.toUtf8());
    return runBytes(bytes);
  }

  int runBytes(const QList<QByteArray>& arguments) {
    QBuffer rowBuffer(&rows);
    rowBuffer.open(QIODevice::WriteOnly);
    QBuffer inputBuffer(&input);
    inputBuffer.open(QIODevice::ReadOnly);
    // The command writes messages to a stdio stream, so a temporary file takes them and is read
    // back once the run ends.
    std::FILE* errors = std::tmpfile();
    const int status = RunSearchCommand(arguments, {rowBuffer, errors, onTerminal, &inputBuffer});
    // Writing left the position at the end of the file; without the rewind fread would return
    // nothing and messages would always be empty.
    std::rewind(errors);
    QByteArray text;
    char block[4096];
    // Reads 4096-byte blocks until fread returns 0, so messages of any length are taken whole.
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, errors)) > 0;)
      text.append(block, qsizetype(got));
    // A file from tmpfile is removed when it is closed, so nothing is left behind.
    std::fclose(errors);
    messages = QString::fromUtf8(text);
    return status;
  }
};

// With -i, "lazy" matches both "lazy" and "LAZY". Each row is the path, a tab, the snippet, a tab
// and CR LF, after a "File\tValue" header; the first snippet begins with "..." because the text
// before the match was left out.
TEST_F(SearchCommandTest, WritesTheResultsTextLayoutInUtf8) {
  const QString a = files.write(u"a.html"_s, "The quick brown fox jumps over the lazy dog");
  // The byte E9 is not valid UTF-8 here, yet the row shows C3 A9, which is é in UTF-8: the page is
  // decoded otherwise and the rows are written as UTF-8.
  const QString b = files.write(u"b.html"_s, "caf\xE9 LAZY");
  EXPECT_EQ(run({u"-i"_s, u"-t"_s, u"lazy"_s, a, b}), ExitFound);
  const QByteArray expected = "File\tValue\t\r\n" + a.toUtf8() + "\t...jumps over the lazy dog...\t\r\n" +
                              b.toUtf8() + "\tcaf\xC3\xA9 LAZY...\t\r\n";
  EXPECT_EQ(rows.toStdString(), expected.toStdString());
  EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
}

// A snippet keeps the page's line breaks and a name may hold one, so text rows cannot be told apart by a
// script; each JSON row is one line that a JSON parser takes, with the file's place in the list.
TEST_F(SearchCommandTest, JsonRowIsOneLineThatParsersTakeWhateverThePageOrTheNameHolds) {
  const QString a = files.write(u"a.html"_s, "\"table\"\\\r\n\t\x01\x1F\x7F \xC3\xA9\xF0\x9F\x98\x80");
  // The newline and quotes in this name come out as \n and \" in the path field.
  const QString b = files.write(u"two\nlines \"q\".html"_s, "table");
  // UTF-16 with half of a pair, "?" in the value as in the text rows, and a NUL.
  const QString c = files.write(u"c.html"_s, QByteArray("\xFF\xFEt\0a\0b\0l\0e\0\x00\xD8x\0\0\0", 18));
  const QString out = files.path(u"out.jsonl"_s);
  const QByteArray root = files.root().toUtf8();
  // a is searched twice, so its two rows differ only in file_number, 1 and 4.
  const QByteArray rowOfA =
      "\"path\":\"" + root +
      "/a.html\",\"value\":\"\\\"table\\\"\\\\\\r\\n\\t\\u0001\\u001f\x7F \xC3\xA9\xF0\x9F\x98\x80...\"}\n";
  const QByteArray expected = "{\"file_number\":1," + rowOfA + "{\"file_number\":2,\"path\":\"" + root +
                              "/two\\nlines \\\"q\\\".html\",\"value\":\"table...\"}\n" +
                              "{\"file_number\":3,\"path\":\"" + root +
                              "/c.html\",\"value\":\"table?x\\u0000...\"}\n" + "{\"file_number\":4," + rowOfA;

  // file_number counts places in the argument list, not distinct files, so a listed again gets
  // number 4.
  const QStringList search{u"--json"_s, u"-t"_s, u"table"_s, a, b, c, a};
  EXPECT_EQ(run(search), ExitFound);
  EXPECT_EQ(rows.toStdString(), expected.toStdString());
  EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
  // Four rows each end in '\n', so splitting gives a fifth, empty part.
  const QList<QByteArray> lines = rows.split('\n');
  ASSERT_EQ(lines.size(), 5);
  for (qsizetype i = 0; i < 4; ++i) {
    QJsonParseError error{};
    const QJsonObject row = QJsonDocument::fromJson(lines[i], &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << lines[i].toStdString();
    EXPECT_EQ(row.value(u"file_number"_s).toInt(), i + 1);
    EXPECT_EQ(row.value(u"path"_s).toString(), (QStringList{a, b, c, a}[i]));
  }
  // Parsing undoes every escape and gives back the page's text exactly, DEL and the four-byte
  // character included.
  EXPECT_EQ(QJsonDocument::fromJson(lines[0]).object().value(u"value"_s).toString(),
            u"\"table\"\\\r\n\t\u0001\u001f\u007f \u00e9\U0001F600..."_s);

  // Cleared so the next check shows that a run with -o puts nothing in rows.
  rows.clear();
  EXPECT_EQ(run(search + QStringList{u"-o"_s, out}), ExitFound);
  EXPECT_TRUE(rows.isEmpty());
  QFile written(out);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll().toStdString(), expected.toStdString());
}

// Without -i case must match, so "lazy" misses "LAZY"; with no rows even the header is left out.
TEST_F(SearchCommandTest, MatchesCaseByDefaultAndPrintsNothingWithoutRows) {
  const QString a = files.write(u"a.html"_s, "LAZY");
  EXPECT_EQ(run({u"-t"_s, u"lazy"_s, a}), ExitNothingFound);
  EXPECT_TRUE(rows.isEmpty());
  EXPECT_TRUE(messages.isEmpty());
}

// A file that cannot be opened is reported as "program: path: cause" and the next file is still
// searched; the status is ExitTrouble even though a row was found.
TEST_F(SearchCommandTest, UnreadableFileIsReportedAndTheOthersAreSearched) {
  const QString missing = files.path(u"missing.html"_s);
  const QString a = files.write(u"a.html"_s, "hit");
  EXPECT_EQ(run({u"-t"_s, u"hit"_s, missing, a}), ExitTrouble);
  EXPECT_EQ(messages, u"ferrowend-search: "_s + missing + u": No such file or directory\n"_s);
  // Only the end is checked, because the header comes first.
  EXPECT_TRUE(rows.endsWith(QByteArray(a.toUtf8() + "\thit...\t\r\n")));
}

// Each -T list gives one term per line with CR LF taken off and blank lines skipped, here "two"
// and "one". The missing second list and the missing listed file are both reported, and the search
// still runs with the terms that were read. The blank line in the input is skipped too.
TEST_F(SearchCommandTest, TermListsAndFilesFromStandardInput) {
  const QString a = files.write(u"a.html"_s, "one two");
  const QString terms = files.write(u"terms.txt"_s, "two\r\n  \r\none\r\n");
  input = files.path(u"gone.html"_s).toUtf8() + "\r\n\r\n" + a.toUtf8() + "\n";
  EXPECT_EQ(run({u"-T"_s, terms, u"-T"_s, files.path(u"nolist.txt"_s), u"--files-from"_s, u"-"_s}),
            ExitTrouble);
  // a holds both terms, so it gives one row per term, each with the same snippet.
  EXPECT_EQ(rows,
            "File\tValue\t\r\n" + a.toUtf8() + "\tone two...\t\r\n" + a.toUtf8() + "\tone two...\t\r\n");
  EXPECT_TRUE(messages.startsWith(u"File not found\nferrowend-search: "_s + files.path(u"gone.html"_s)));
}

// The argument byte E9 is taken as é, not as U+FFFD, so only the page that holds é gives a row.
TEST_F(SearchCommandTest, TermThatIsNotUtf8NoLongerFindsReplacementCharacters) {
  const QString replaced = files.write(u"replaced.html"_s, "caf\xEF\xBF\xBD au lait");
  const QString accented = files.write(u"accented.html"_s, "caf\xC3\xA9 au lait");
  EXPECT_EQ(runBytes({"-t", "caf\xE9", replaced.toUtf8(), accented.toUtf8()}), ExitFound);
  EXPECT_EQ(rows, "File\tValue\t\r\n" + accented.toUtf8() + "\tcaf\xC3\xA9 au lait...\t\r\n");
}

TEST_F(SearchCommandTest, FilesFromLineHoldingANulIsRefusedInsteadOfSearchingAnotherFile) {
  const QString a = files.write(u"a.html"_s, "hit");
  const QString b = files.write(u"b.html"_s, "hit");
  const QString list =
      files.write(u"list.txt"_s, a.toUtf8() + '\0' + b.toUtf8() + "\r\n" + b.toUtf8() + "\n");
  EXPECT_EQ(run({u"-t"_s, u"hit"_s, u"--files-from"_s, list}), ExitTrouble);
  EXPECT_EQ(messages,
            u"ferrowend-search: "_s + list + u": line 1 holds a NUL character, which no path may hold\n"_s);
  EXPECT_EQ(rows, "File\tValue\t\r\n" + b.toUtf8() + "\thit...\t\r\n");
}

// Each --files-from adds its files in argument order, standard input included; b's line has no
// final newline and is still read.
TEST_F(SearchCommandTest, SecondFilesFromNoLongerReplacesTheFirst) {
  const QString a = files.write(u"a.html"_s, "hit");
  const QString b = files.write(u"b.html"_s, "hit");
  const QString c = files.write(u"c.html"_s, "hit");
  const QString first = files.write(u"first.txt"_s, a.toUtf8() + "\n");
  const QString last = files.write(u"last.txt"_s, c.toUtf8() + "\n");
  input = b.toUtf8();
  EXPECT_EQ(
      run({u"-t"_s, u"hit"_s, u"--files-from"_s, first, u"--files-from"_s, u"-"_s, u"--files-from"_s, last}),
      ExitFound);
  EXPECT_EQ(rows, "File\tValue\t\r\n" + a.toUtf8() + "\thit...\t\r\n" + b.toUtf8() + "\thit...\t\r\n" +
                      c.toUtf8() + "\thit...\t\r\n");
  EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
}

// Each progress line starts with CR and ESC [K (erase to end of line) and shows only the file name
// with its place in the list: 1 of 2 gives 50%, 2 of 2 gives 100%.
TEST_F(SearchCommandTest, ProgressLineOnATerminalIsRedrawnInPlaceAndErasedAtTheEnd) {
  onTerminal = true;
  const QString a = files.write(u"a.html"_s, "x");
  const QString missing = files.path(u"gone.html"_s);
  EXPECT_EQ(run({u"-t"_s, u"x"_s, a, missing}), ExitTrouble);
  // The report line first erases the progress line, so it stands on a line of its own.
  EXPECT_EQ(messages,
            u"\r\x1b[KProcessing: a.html (50%)\r\x1b[KProcessing: gone.html (100%)\r\x1b[K"
            "ferrowend-search: "_s +
                missing + u": No such file or directory\n"_s);
}

// A term of spaces counts as no search text; these messages have no program-name prefix.
TEST_F(SearchCommandTest, MessagesOfTheRunGoToStandardError) {
  EXPECT_EQ(run({u"-t"_s, u"  "_s, u"a"_s}), ExitTrouble);
  EXPECT_EQ(messages, u"You forgot to input search text\n"_s);
  EXPECT_EQ(run({u"-t"_s, u"x"_s}), ExitTrouble);
  EXPECT_EQ(messages, u"No files added.\n"_s);
}

// A run without rows leaves an existing output file as it was; a run with rows replaces its whole
// content and writes nothing to rows.
TEST_F(SearchCommandTest, OutputFileIsReplacedOnlyWhenRowsWereFound) {
  const QString out = files.write(u"out.txt"_s, "old content");
  const QString a = files.write(u"a.html"_s, "abc");
  EXPECT_EQ(run({u"-t"_s, u"zzz"_s, u"-o"_s, out, a}), ExitNothingFound);
  QFile kept(out);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "old content");
  kept.close();

  EXPECT_EQ(run({u"-t"_s, u"b"_s, u"-o"_s, out, a}), ExitFound);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "File\tValue\t\r\n" + a.toUtf8() + "\tabc...\t\r\n");
  EXPECT_TRUE(rows.isEmpty());
}

TEST_F(SearchCommandTest, OutputFileThatCannotBeCreatedIsAnError) {
  const QString a = files.write(u"a.html"_s, "abc");
  // The output's folder does not exist, so the output cannot be created and the run ends with
  // ExitTrouble.
  EXPECT_EQ(run({u"-t"_s, u"b"_s, u"-o"_s, files.path(u"no/such/folder/out.txt"_s), a}), ExitTrouble);
  EXPECT_TRUE(messages.startsWith(u"ferrowend-search: "_s)) << messages.toStdString();
}

// An unknown option gives its message followed by the usage on the error stream; --help writes the
// usage to rows and returns ExitFound.
TEST_F(SearchCommandTest, UsageErrorsPrintTheUsage) {
  EXPECT_EQ(run({u"--bogus"_s}), ExitTrouble);
  EXPECT_TRUE(messages.startsWith(u"ferrowend-search: unknown option --bogus\nUsage: ferrowend-search"_s));
  EXPECT_EQ(run({u"--help"_s}), ExitFound);
  EXPECT_TRUE(rows.startsWith("Usage: ferrowend-search"));
}

TEST_F(SearchCommandTest, VersionPrintsTheProjectVersionAndSearchesNothing) {
  const QString page = files.write(u"a.html"_s, "table");
  // --version wins over the search options, so the page is never searched and no header is
  // written.
  EXPECT_EQ(run({u"-t"_s, u"table"_s, u"--version"_s, page}), ExitFound);
  // FERROWEND_VERSION is a string macro joined to the literals at compile time.
  EXPECT_EQ(rows, QByteArray("ferrowend-search " FERROWEND_VERSION "\n"));
  EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
}

// A folder argument is scanned in its place: breadth first, html files only unless --all-files.
TEST_F(SearchCommandTest, FolderArgumentsStandForTheFilesOfTheirTree) {
  const QString before = files.write(u"before.txt"_s, "hit");
  for (const QString& name : {u"site/b.html"_s, u"site/A.HTML"_s, u"site/old.htm"_s, u"site/~draft.html"_s,
                              u"site/.hidden.html"_s, u"site/notes"_s, u"site/sub/c.html"_s})
    files.write(name, "hit");
  const QString after = files.write(u"after.html"_s, "hit");
  const QString site = files.path(u"site"_s);
  // Skips the header line and takes each row's path, the text before its first tab.
  auto rowPaths = [&] {
    QStringList paths;
    for (const QByteArray& row : rows.split('\n').mid(1))
      if (!row.isEmpty()) paths << QString::fromUtf8(row.left(row.indexOf('\t')));
    return paths;
  };
  const struct {
    QStringList options;
    QStringList names;
  } cases[] = {
      {{}, {u"A.HTML"_s, u"b.html"_s, u"sub/c.html"_s}},
      {{u"--all-files"_s}, {u"A.HTML"_s, u"b.html"_s, u"notes"_s, u"old.htm"_s, u"sub/c.html"_s}},
  };
  for (const auto& c : cases) {
    // The trailing slash on site is not doubled in the row paths, which join as site + '/' + name.
    EXPECT_EQ(run(c.options + QStringList{u"-t"_s, u"hit"_s, before, site + u'/', after}), ExitFound);
    QStringList expected{before};
    for (const QString& name : c.names) expected << site + u'/' + name;
    expected << after;
    EXPECT_EQ(rowPaths(), expected) << c.options.join(u' ').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
  }
}

// The real program: rows on standard output, reports on standard error, the exit status.
TEST(SearchProgram, SeparatesRowsFromMessagesAndSetsTheExitStatus) {
  testing::TempFiles files;
  const QString a = files.write(u"a.html"_s, "<td>x</td>");
  QProcess program;
  // FERROWEND_SEARCH_BINARY is the built program's path; the run waits up to 30 seconds.
  program.start(QStringLiteral(FERROWEND_SEARCH_BINARY), {u"-t"_s, u"<td"_s, a, files.path(u"gone"_s)});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitCode(), ExitTrouble);
  EXPECT_EQ(program.readAllStandardOutput(), "File\tValue\t\r\n" + a.toUtf8() + "\t<td>x</td>...\t\r\n");
  EXPECT_EQ(program.readAllStandardError(),
            "ferrowend-search: " + files.path(u"gone"_s).toUtf8() + ": No such file or directory\n");
}

}  // namespace
}  // namespace ferrowend::cli
