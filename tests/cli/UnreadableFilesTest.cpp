#include "cli/ResultsTextWriter.h"
#include "cli/SearchCommand.h"

#include "TempFiles.h"

#include <QBuffer>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ferrowend::cli {
namespace {
using namespace Qt::Literals::StringLiterals;

// The real program on files that are no regular files: a FIFO once blocked the run at open, /dev/zero
// never ended (set mode read it whole until memory ran out). Each is reported once with its path, and
// the run goes on to the next file; a hang fails at the time-out instead of blocking the tests.
TEST(SearchProgramOnSpecialFiles, EachIsReportedByPathAndTheRunGoesOn) {
  testing::TempFiles files;
  const QString fifo = files.path(u"pipe.html"_s);
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString a = files.write(u"a.html"_s, "hit");
  const QStringList modeArguments[] = {{u"-t"_s, u"hit"_s}, {u"-T"_s, files.write(u"terms.txt"_s, "hit\n")}};
  for (const QStringList& mode : modeArguments) {
    QProcess program;
    program.start(QStringLiteral(FERROWEND_SEARCH_BINARY), mode + QStringList{fifo, u"/dev/zero"_s, a});
    ASSERT_TRUE(program.waitForFinished(20000)) << mode.join(u' ').toStdString();
    EXPECT_EQ(program.exitCode(), ExitTrouble);
    EXPECT_EQ(program.readAllStandardOutput(), "File\tValue\t\r\n" + a.toUtf8() + "\thit...\t\r\n");
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()),
              u"ferrowend-search: "_s + fifo + u": Not a regular file\n"_s +
                  u"ferrowend-search: /dev/zero: Not a regular file\n"_s);
  }
}

// A file that failed part-way kept its rows on standard output: rows wait for their file's commit.
TEST(ResultsTextWriter, RowsOfAFileThatFailsPartWayAreNeverWritten) {
  const QString page = u"one hit"_s;
  const ChunkView chunk = ChunkView::fromUtf16(page);
  const SnippetRef snippet = LocateSnippet(chunk.size(), 4, 1);
  for (const bool firstFileFails : {true, false}) {
    QByteArray out;
    QBuffer device(&out);
    device.open(QIODevice::WriteOnly);
    ResultsTextWriter writer(device);
    if (!firstFileFails) {
      writer.beginFile(1, u"good"_s);
      writer.append(chunk, snippet);
      writer.commit();
    }
    writer.beginFile(2, u"failing"_s);
    writer.append(chunk, snippet);
    writer.append(chunk, snippet);
    writer.discard();
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(writer.wroteRows(), !firstFileFails);
    EXPECT_EQ(out, firstFileFails ? QByteArray() : QByteArray("File\tValue\t\r\ngood\tone hit...\t\r\n"));
  }
}

}  // namespace
}  // namespace ferrowend::cli
