/*
 * Checks SnippetDisplayRuns, which splits a snippet value into display runs around a match span,
 * against a table of cases. Each row gives a value, a span and the expected runs. The helpers
 * below build those runs with their match and mark flags set. One parameterised test compares the
 * full run list for every row.
 */
#include "results/SnippetDisplay.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// One table row. The name becomes the gtest case name, match is the span in value as start and
// length, and runs is the whole expected result.
struct RunsCase {
  const char* name;
  QString value;
  TextSpan match;
  QList<DisplayRun> runs;
};

const QString Break = QString(QChar(LineBreakMark));
const QString Tab = QString(QChar(TabMark));

// A plain run, neither matched nor a mark.
DisplayRun text(const QString& s) {
  return {s, false, false};
}
// Matched text that is not a mark.
DisplayRun bold(const QString& s) {
  return {s, true, false};
}
// A mark run holds the shown characters for invisible ones. Its match flag is set only when the
// span covers them, as with a CR LF pair inside the match.
DisplayRun mark(const QString& s, bool match = false) {
  return {s, match, true};
}

class SnippetDisplayRunsTable : public ::testing::TestWithParam<RunsCase> {};

TEST_P(SnippetDisplayRunsTable, MarksInvisibleCharactersAndCutsAtTheMatch) {
  EXPECT_EQ(SnippetDisplayRuns(GetParam().value, GetParam().match), GetParam().runs);
}

// In LineFeed the ten characters before the line feed take indices 0-9, the line feed takes 10 and
// "<p>" takes 11-13, so the span {14, 4} covers "name". A CR LF pair takes two indices but gives
// one mark, so "b" sits at 3 in CrLfIsOneMark. Adjacent marks join one run, a span past the end is
// cut, and an empty value gives no runs even with a span.
INSTANTIATE_TEST_SUITE_P(
    Values, SnippetDisplayRunsTable,
    ::testing::Values(
        RunsCase{"NoMatchIsOneRun", u"abc..."_s, {}, {text(u"abc..."_s)}},
        RunsCase{"LineFeed",
                 u"...me</h1>\n<p>name..."_s,
                 {14, 4},
                 {text(u"...me</h1>"_s), mark(Break), text(u"<p>"_s), bold(u"name"_s), text(u"..."_s)}},
        RunsCase{"CarriageReturnAlone", u"a\rb"_s, {2, 1}, {text(u"a"_s), mark(Break), bold(u"b"_s)}},
        RunsCase{"CrLfIsOneMark", u"a\r\nb"_s, {3, 1}, {text(u"a"_s), mark(Break), bold(u"b"_s)}},
        RunsCase{
            "TwoLineBreaksTwoMarks", u"a\n\r\nb"_s, {}, {text(u"a"_s), mark(Break + Break), text(u"b"_s)}},
        RunsCase{"Tab", u"\tx..."_s, {1, 1}, {mark(Tab), bold(u"x"_s), text(u"..."_s)}},
        RunsCase{"MatchAtStart", u"name is..."_s, {0, 4}, {bold(u"name"_s), text(u" is..."_s)}},
        RunsCase{"MatchAtEnd", u"...the name"_s, {7, 4}, {text(u"...the "_s), bold(u"name"_s)}},
        RunsCase{"MatchSpanningALineBreak",
                 u"ab\r\ncd"_s,
                 {1, 4},
                 {text(u"a"_s), bold(u"b"_s), mark(Break, true), bold(u"c"_s), text(u"d"_s)}},
        RunsCase{
            "MatchHoldingHalfACrLf", u"a\r\nb"_s, {2, 2}, {text(u"a"_s), mark(Break, true), bold(u"b"_s)}},
        RunsCase{"ValueWithoutDots", u"plain"_s, {1, 2}, {text(u"p"_s), bold(u"la"_s), text(u"in"_s)}},
        RunsCase{"OtherControlsShowTheirPictures",
                 u"a\u0000b\u007F"_s,
                 {},
                 {text(u"a"_s), mark(u"\u2400"_s), text(u"b"_s), mark(u"\u2421"_s)}},
        RunsCase{"MatchPastTheEndIsCut", u"abc"_s, {2, 5}, {text(u"ab"_s), bold(u"c"_s)}},
        RunsCase{"EmptyValue", QString(), {0, 3}, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace ferrowend
