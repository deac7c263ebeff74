/*
 * Checks that FormatFindSets stores each name after a "::" prefix, and that ParseFindSets splits
 * on "::" and drops the empty pieces.
 */
#include "termsets/TermSets.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(FindSets, StoredFormAndItsReading) {
  EXPECT_EQ(FormatFindSets({u"red"_s, u"green"_s}), u"::red::green"_s);
  EXPECT_EQ(FormatFindSets({}), QString());
  EXPECT_EQ(ParseFindSets(u"::red::green"_s), (QStringList{u"red"_s, u"green"_s}));
  EXPECT_EQ(ParseFindSets(u"::red::::green"_s), (QStringList{u"red"_s, u"green"_s}));
  // A name that contains "::" comes back as two names, while a blank name survives because only
  // empty pieces are dropped.
  EXPECT_EQ(ParseFindSets(FormatFindSets({u"a::b"_s, u"   "_s})), (QStringList{u"a"_s, u"b"_s, u"   "_s}));
  EXPECT_TRUE(ParseFindSets(u"::"_s).isEmpty());
  EXPECT_TRUE(ParseFindSets(QString()).isEmpty());
}

}  // namespace
}  // namespace ferrowend
