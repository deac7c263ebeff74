/*
 * Checks how MakeApplicationTitle shortens a program name into a window title.
 */
#include "app/ApplicationTitle.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(MakeApplicationTitle, CutsAtTheLastBlankAtLeastOnceThenWhileLongerThan40) {
  // The long name of 54 characters loses its last word, leaving 43, which is still over 40, so it
  // loses one more and ends at 32.
  const struct {
    QString name;
    QString title;
  } cases[] = {
      {u"Ferrowend"_s, u"Ferrowend"_s},
      {u"Ferrowend Search"_s, u"Ferrowend"_s},
      {u"Alpha Beta Gamma"_s, u"Alpha Beta"_s},
      {u"Aaaaaaaaaa Bbbbbbbbbb Cccccccccc Dddddddddd Eeeeeeeeee"_s, u"Aaaaaaaaaa Bbbbbbbbbb Cccccccccc"_s},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeApplicationTitle(c.name), c.title) << c.name.toStdString();
}

}  // namespace
}  // namespace ferrowend
