/*
 * Checks that NormalizePath turns each pair of slashes into one and trims a leading run of slashes
 * to one.
 */
#include "platform/NormalizePath.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(NormalizePath, CollapsesPairsAndKeepsOneLeadingSeparator) {
  const struct {
    QString path;
    QString normal;
  } cases[] = {
      {u"home//docs//a.htm"_s, u"home/docs/a.htm"_s},
      {u"/home/docs///a.htm"_s, u"/home/docs//a.htm"_s},
      {u"/home////a.htm"_s, u"/home//a.htm"_s},
      {u"//srv//a"_s, u"/srv/a"_s},
      {u"///srv/x"_s, u"/srv/x"_s},
      {u"/dir/a.htm"_s, u"/dir/a.htm"_s},
      {QString(), QString()},
      {u"///"_s, u"/"_s},
      {u"/"_s, u"/"_s},
      {u"caf\u00E9//\u20AC.html"_s, u"caf\u00E9/\u20AC.html"_s},
  };
  // Three inner slashes hold one pair and one odd slash, so "docs///a" gives "docs//a"; a null
  // path stays null.
  for (const auto& c : cases) EXPECT_EQ(NormalizePath(c.path), c.normal) << c.path.toStdString();
}

}  // namespace
}  // namespace ferrowend
