#include "cli/CommandLine.h"

#include <gtest/gtest.h>

namespace ferrowend::cli {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(ParseCommandLine, ReadsEveryOption) {
  const auto parsed = ParseCommandLine({u"-i"_s, u"-T"_s, u"a.txt"_s, u"f1"_s, u"-T"_s, u"b.txt"_s,
                                        u"--all-files"_s, u"--files-from"_s, u"-"_s, u"-o"_s, u"out.txt"_s,
                                        u"--"_s, u"-f2"_s, u"--all-files"_s});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  const Options& options = std::get<Options>(parsed);
  EXPECT_TRUE(options.ignoreCase);
  EXPECT_FALSE(options.term.has_value());
  EXPECT_EQ(options.listFiles, (QStringList{u"a.txt"_s, u"b.txt"_s}));
  EXPECT_EQ(options.filesFrom, u"-"_s);
  EXPECT_EQ(options.output, u"out.txt"_s);
  EXPECT_TRUE(options.allFiles);
  EXPECT_EQ(options.files, (QStringList{u"f1"_s, u"-f2"_s, u"--all-files"_s}));
}

TEST(ParseCommandLine, TermIsKeptExactly) {
  const auto parsed = ParseCommandLine({u"-t"_s, u" <td "_s, u"a.html"_s});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  EXPECT_EQ(std::get<Options>(parsed).term, u" <td "_s);
  EXPECT_FALSE(std::get<Options>(parsed).ignoreCase);
  EXPECT_FALSE(std::get<Options>(parsed).allFiles);
}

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
  };
  for (const auto& c : cases) {
    const auto parsed = ParseCommandLine(c.arguments);
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << c.arguments.join(u' ').toStdString();
    EXPECT_EQ(std::get<UsageError>(parsed).message, c.message);
  }
}

}  // namespace
}  // namespace ferrowend::cli
