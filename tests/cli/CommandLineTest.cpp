/*
 * Tests that ParseCommandLine turns raw argument bytes into Options or a UsageError. Options and
 * file names may be interleaved, "--" ends option parsing, and repeated -T and --files-from values
 * accumulate in order. A term that is not valid UTF-8 is still read as text. The thread count is
 * checked in each spelling, and a fixed message is expected for each misuse.
 */
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

namespace ferrowend::cli {
namespace {
using namespace Qt::Literals::StringLiterals;

// ParseCommandLine takes bytes as the process receives them, so readable test arguments are turned
// into UTF-8 bytes first.
std::variant<Options, UsageError> Parse(const QStringList& arguments) {
  QList<QByteArray> bytes;
  for (const QString& argument : arguments) bytes.append(argument.toUtf8());
  return ParseCommandLine(bytes);
}

// Options and files interleave ("f1" sits between two -T options). After "--", "-f2" and
// "--all-files" count as file names, while the earlier --all-files still sets its flag.
TEST(ParseCommandLine, ReadsEveryOption) {
  const auto parsed =
      Parse({u"-i"_s, u"-T"_s, u"a.txt"_s, u"f1"_s, u"-T"_s, u"b.txt"_s, u"--all-files"_s, u"--files-from"_s,
             u"-"_s, u"--json"_s, u"-o"_s, u"out.txt"_s, u"--"_s, u"-f2"_s, u"--all-files"_s});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  const Options& options = std::get<Options>(parsed);
  EXPECT_TRUE(options.ignoreCase);
  // No term is set, because the terms come from the -T list files.
  EXPECT_FALSE(options.term.has_value());
  EXPECT_EQ(options.listFiles, (QStringList{u"a.txt"_s, u"b.txt"_s}));
  EXPECT_EQ(options.filesFrom, QStringList{u"-"_s});
  EXPECT_EQ(options.output, u"out.txt"_s);
  EXPECT_TRUE(options.allFiles);
  EXPECT_TRUE(options.json);
  // "--" itself is not kept among the files.
  EXPECT_EQ(options.files, (QStringList{u"f1"_s, u"-f2"_s, u"--all-files"_s}));
}

TEST(ParseCommandLine, TermIsKeptExactly) {
  // Leading and trailing spaces and the "<" survive unchanged, so the term is taken verbatim.
  const auto parsed = Parse({u"-t"_s, u" <td "_s, u"a.html"_s});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  EXPECT_EQ(std::get<Options>(parsed).term, u" <td "_s);
  EXPECT_FALSE(std::get<Options>(parsed).ignoreCase);
  EXPECT_FALSE(std::get<Options>(parsed).allFiles);
}

TEST(ParseCommandLine, TermBytesThatAreNotUtf8AreNoLongerTurnedIntoReplacementCharacters) {
  const struct {
    QByteArray bytes;
    QString term;
  } cases[] = {
      {"caf\xC3\xA9", u"caf\u00E9"_s},      // valid UTF-8
      {"caf\xE9", u"caf\u00E9"_s},          // Windows-1252
      {"\x80 5\x9F", u"\u20AC 5\u0178"_s},  // where Windows-1252 differs from Latin-1
      {"a\xC3", u"a\u00C3"_s},              // a sequence cut off
      {"\xEF\xBB\xBFmark", u"mark"_s},      // a byte-order mark, as in a list file
      {"ab c", u"ab c"_s},
  };
  for (const auto& c : cases) {
    // This calls ParseCommandLine directly rather than through Parse, because a QString round trip
    // through UTF-8 could not carry these bytes.
    const auto parsed = ParseCommandLine({"-t", c.bytes, "a.html"});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    // The hex of the input bytes names the failing case in the test output.
    EXPECT_EQ(std::get<Options>(parsed).term, c.term) << c.bytes.toHex().toStdString();
  }
}

// "-" is kept as an ordinary entry, between the other two, in the order given.
TEST(ParseCommandLine, EveryFilesFromIsKeptInOrder) {
  const auto parsed = Parse(
      {u"-t"_s, u"a"_s, u"--files-from"_s, u"one"_s, u"--files-from"_s, u"-"_s, u"--files-from"_s, u"two"_s});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  EXPECT_EQ(std::get<Options>(parsed).filesFrom, (QStringList{u"one"_s, u"-"_s, u"two"_s}));
}

// The thread count stays unset without -j or --threads. The value may follow as its own argument
// or be attached ("-j4"), and --threads may come before -t.
TEST(ParseCommandLine, ThreadCountInEverySpelling) {
  const struct {
    QStringList arguments;
    std::optional<int> threads;
  } cases[] = {
      {{u"-t"_s, u"a"_s}, std::nullopt},
      {{u"-t"_s, u"a"_s, u"-j"_s, u"1"_s}, 1},
      {{u"-t"_s, u"a"_s, u"-j4"_s}, 4},
      {{u"--threads"_s, u"12"_s, u"-t"_s, u"a"_s, u"f"_s}, 12},
  };
  for (const auto& c : cases) {
    const auto parsed = Parse(c.arguments);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << c.arguments.join(u' ').toStdString();
    EXPECT_EQ(std::get<Options>(parsed).threads, c.threads) << c.arguments.join(u' ').toStdString();
  }
  // A file named like a count after -j is a file.
  const auto parsed = Parse({u"-t"_s, u"a"_s, u"-j"_s, u"2"_s, u"3"_s});
  // -j consumes exactly one following argument, so "2" is the count and "3" is a file.
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  EXPECT_EQ(std::get<Options>(parsed).files, QStringList{u"3"_s});
}

// With neither -t nor -T the parse fails even though a file is given. An attached "-j-2" is read
// as the value "-2", not as an option, and a fraction such as "2.5" is refused like a word.
TEST(ParseCommandLine, UsageErrors) {
  const struct {
    QStringList arguments;
    QString message;
  } cases[] = {
      {{u"a.html"_s}, u"give -t TERM or -T LISTFILE"_s},
      {{u"-t"_s, u"a"_s, u"-T"_s, u"l"_s}, u"give -t or -T, not both"_s},
      {{u"-t"_s}, u"option -t needs an argument"_s},
      {{u"-t"_s, u"a"_s, u"-o"_s}, u"option -o needs an argument"_s},
      {{u"-x"_s, u"-t"_s, u"a"_s}, u"unknown option -x"_s},
      {{u"-t"_s, u"a"_s, u"-t"_s, u"b"_s}, u"-t may be given once"_s},
      {{u"-t"_s, u"a"_s, u"-j"_s}, u"option -j needs an argument"_s},
      {{u"-t"_s, u"a"_s, u"-j"_s, u"0"_s}, u"option -j needs a number of threads from 1 up, not \"0\""_s},
      {{u"-t"_s, u"a"_s, u"-j-2"_s}, u"option -j needs a number of threads from 1 up, not \"-2\""_s},
      {{u"-t"_s, u"a"_s, u"--threads"_s, u"four"_s},
       u"option --threads needs a number of threads from 1 up, not \"four\""_s},
      {{u"-t"_s, u"a"_s, u"--threads"_s, u"2.5"_s},
       u"option --threads needs a number of threads from 1 up, not \"2.5\""_s},
  };
  for (const auto& c : cases) {
    const auto parsed = Parse(c.arguments);
    // The joined arguments identify which case failed.
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << c.arguments.join(u' ').toStdString();
    EXPECT_EQ(std::get<UsageError>(parsed).message, c.message);
  }
}

}  // namespace
}  // namespace ferrowend::cli
