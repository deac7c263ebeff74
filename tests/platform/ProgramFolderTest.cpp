#include "platform/ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(ProgramFolder, AnInstalledTreeHasItsDataUnderShare) {
  QTemporaryDir prefix;
  ASSERT_TRUE(QDir().mkpath(prefix.filePath(u"bin"_s)));
  ASSERT_TRUE(QDir().mkpath(prefix.filePath(u"share/ferrowend/Samples"_s)));
  EXPECT_EQ(ProgramFolder(prefix.filePath(u"bin"_s)), prefix.filePath(u"share/ferrowend"_s));
}

TEST(ProgramFolder, ABuildTreeHasItsDataBesideTheProgram) {
  QTemporaryDir build;
  ASSERT_TRUE(QDir().mkpath(build.filePath(u"bin"_s)));
  // A share folder of another program is no sign of an installed tree.
  ASSERT_TRUE(QDir().mkpath(build.filePath(u"share/other"_s)));
  EXPECT_EQ(ProgramFolder(build.filePath(u"bin"_s)), build.filePath(u"bin"_s));
}

}  // namespace
}  // namespace ferrowend
