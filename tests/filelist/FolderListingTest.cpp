/*
 * Pins down the two name rules that folder listing relies on: wildcard matching and the order in
 * which names are listed.
 */
#include "platform/FolderListing.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(MatchesWildcard, IgnoresCaseAndTakesEveryNameForStarDotStar) {
  const struct {
    QString name;
    QString pattern;
    bool matches;
  } cases[] = {
      {u"a.html"_s, u"*.html"_s, true},
      {u"C.HTML"_s, u"*.html"_s, true},
      {u"\u00C9T\u00C9.Html"_s, u"*.hTmL"_s, true},
      {u"b.htm"_s, u"*.html"_s, false},
      {u"a.html.bak"_s, u"*.html"_s, false},
      {u".html"_s, u"*.html"_s, true},
      {u"html"_s, u"*.html"_s, false},
      {u"noextension"_s, u"*.*"_s, true},
      {u"~a.html"_s, u"*.*"_s, true},
      {u"a.b.c"_s, u"*.c"_s, true},
      {u"ab.x"_s, u"a?.X"_s, true},
      {u"a.x"_s, u"a?.x"_s, false},
      {u"\u00E9t\u00E9"_s, u"\u00C9T\u00C9"_s, true},
  };
  // Case is folded beyond ASCII (É matches é), a star may match nothing (".html"), the pattern
  // must cover the whole name ("a.html.bak" fails), "*.*" needs no dot, and "?" takes exactly one
  // character.
  for (const auto& c : cases)
    EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches)
        << c.name.toStdString() << " " << c.pattern.toStdString();
}

TEST(SortAsListed, NameOrderIgnoringCaseWithCaseBreakingTies) {
  QStringList names{u"b"_s, u"a"_s, u"_x"_s,     u"Z"_s,      u"\u00E9"_s, u"10"_s,
                    u"9"_s, u"A"_s, u"C.HTML"_s, u"c.html"_s, u"B"_s};
  // "10" sorts before "9", so the order is not numeric; "_" and digits come before letters, é
  // comes after Z, and names equal but for case put the uppercase one first.
  SortAsListed(names);
  EXPECT_EQ(names, (QStringList{u"10"_s, u"9"_s, u"_x"_s, u"A"_s, u"a"_s, u"B"_s, u"b"_s, u"C.HTML"_s,
                                u"c.html"_s, u"Z"_s, u"\u00E9"_s}));
}

}  // namespace
}  // namespace ferrowend
