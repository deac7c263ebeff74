/*
 * Checks that SelectedPaths splits a dialog result, a folder then names each after a NUL, into one
 * full path per name, in the order given.
 */
#include "platform/MultiSelect.h"

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(SelectedPaths, JoinsEachNameToTheFolderInTheDialogsOrder) {
  const struct {
    const char* name;
    QString result;
    QStringList paths;
  } cases[] = {
      {"oneFileUnchanged", u"/site//a.htm"_s, {u"/site//a.htm"_s}},
      {"severalInOrder",
       u"/site\0b.html\0a.html\0b.html"_s,
       {u"/site/b.html"_s, u"/site/a.html"_s, u"/site/b.html"_s}},
      {"severalInTheRootFolder", u"/\0a.html\0b.txt"_s, {u"/a.html"_s, u"/b.txt"_s}},
      {"oneNameAfterTheFolder", u"/site\0a.html"_s, {u"/site/a.html"_s}},
      {"namesOutsideAscii", u"/caf\u00E9\0\u20AC.html"_s, {u"/caf\u00E9/\u20AC.html"_s}},
  };
  // A result with no NUL comes back whole, its doubled slash kept; a repeated name gives a
  // repeated path; the root folder "/" gains no second slash before its names.
  for (const auto& c : cases) EXPECT_EQ(SelectedPaths(c.result), c.paths) << c.name;
}

}  // namespace
}  // namespace ferrowend
