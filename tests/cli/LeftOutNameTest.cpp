#include "cli/LeftOutName.h"
#include "cli/SearchCommand.h"

#include "TempFiles.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

namespace ferrowend::cli {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(LeftOutNameMessage, WritesEachByteThatBreaksUtf8AsHex) {
  const struct {
    QByteArray path;
    QByteArray shown;
  } cases[] = {
      {"/a/b\xFF.html", "/a/b\\xFF.html"},
      {"/caf\xC3\xA9/\xE2\x82\xAC\xF0\x9F\x98\x80", "/caf\xC3\xA9/\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"/x\xC3(", "/x\\xC3("},                  // a sequence cut short
      {"/x\xE2\x82", "/x\\xE2\\x82"},           // cut short at the end
      {"/x\xC0\xAF", "/x\\xC0\\xAF"},           // an overlong "/"
      {"/x\xED\xA0\x80", "/x\\xED\\xA0\\x80"},  // a surrogate
      {"/x\x80\x01", "/x\\x80\x01"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LeftOutNameMessage(c.path),
              "ferrowend-search: " + c.shown + ": left out, the name is not valid UTF-8\n")
        << c.path.toStdString();
  }
}

// A name that is not UTF-8 once came back with U+FFFD and failed the search; a path over the platform
// limit was listed and then failed too.
TEST(FolderArgument, NamesThatCannotBeOpenedAreLeftOutAndOnlyTheBadNamesAreTold) {
  testing::TempFiles files;
  const QString site = files.path(u"site"_s);
  const QString a = files.write(u"site/a.html"_s, "hit");
  const QString deep = files.deepFolder(u"site/deep"_s, PATH_MAX - 100);
  const QString fits =  // the full path takes PATH_MAX - 1 bytes, the longest there is
      files.write(deep.mid(files.root().size() + 1) + u'/' + QString(100 - 2 - 5, u'f') + u".html", "hit");
  testing::RawEntries raw(site);
  raw.file("b\xFF.html", "hit");
  raw.folder("sub\xFF");
  raw.file("sub\xFF/c.html", "hit");
  testing::RawEntries rawDeep(deep);
  rawDeep.file(QByteArray(100 - 2 - 5 + 1, 'g') + ".html", "hit");

  QByteArray rows;
  QBuffer rowBuffer(&rows);
  rowBuffer.open(QIODevice::WriteOnly);
  std::FILE* messages = std::tmpfile();
  const int status = RunSearchCommand({"-t", "hit", QFile::encodeName(site)}, {rowBuffer, messages, false});
  std::rewind(messages);
  QByteArray told(8192, 0);
  told.resize(qsizetype(std::fread(told.data(), 1, std::size_t(told.size()), messages)));
  std::fclose(messages);

  EXPECT_EQ(status, ExitTrouble);
  const QByteArray in = QFile::encodeName(site) + '/';
  // The subfolders are listed before the files, once each.
  EXPECT_EQ(told, LeftOutNameMessage(in + "sub\xFF") + LeftOutNameMessage(in + "b\xFF.html"));
  EXPECT_EQ(rows, "File\tValue\t\r\n" + a.toUtf8() + "\thit...\t\r\n" + fits.toUtf8() + "\thit...\t\r\n");
}

}  // namespace
}  // namespace ferrowend::cli
