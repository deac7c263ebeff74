#include "platform/Failure.h"
#include "platform/QtCommonDialog.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(QtCommonDialog, ResultIsOnePathOrTheFolderAndTheNames) {
  EXPECT_EQ(DialogFileName({u"/site/a.html"_s}), u"/site/a.html"_s);
  EXPECT_EQ(DialogFileName({u"/site/a.html"_s, u"/site/b.html"_s}), u"/site\0a.html\0b.html"_s);
  EXPECT_EQ(DialogFileName({u"/a.html"_s, u"/b.html"_s}), u"/\0a.html\0b.html"_s);
  EXPECT_EQ(DialogFileName({}), QString());
}

TEST(QtCommonDialog, SelectionOverTheResultCapacityFailsWith20476) {
  QStringList many;
  for (int i = 0; i < 40000; ++i) many << u"/site/"_s + QString(30, u'x') + QString::number(i);
  try {
    DialogFileName(many);
    FAIL() << "a selection over the capacity was accepted";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 20476);
  }
}

TEST(QtCommonDialog, FilterPairsBecomeQtFilters) {
  EXPECT_EQ(QtFilterFromPairs(u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"_s),
            u"Text Files (*.txt) (*.txt);;All Files (*.*) (*.*)"_s);
  EXPECT_EQ(QtFilterFromPairs(u"HTML Files (*.htm*)|*.htm*"_s), u"HTML Files (*.htm*) (*.htm*)"_s);
}

}  // namespace
}  // namespace ferrowend
