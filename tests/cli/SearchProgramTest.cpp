// The real ferrowend-search against outputs that fail, special files and inputs that are the output.
#include "cli/SearchCommand.h"

#include "FullDisk.h"
#include "TempFiles.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>

namespace ferrowend::cli {
namespace {
using namespace Qt::Literals::StringLiterals;

// status stays -1 when RunProgram returns {}, so a run that timed out or crashed fails every
// status check.
struct Outcome {
  int status = -1;
  QByteArray rows;
  QByteArray messages;
};

// setUp runs before start, so it can redirect streams or add a child modifier. A non-empty asUser
// names a program, such as setpriv, with its options; it is started with the search binary and
// arguments after them. whileRunning runs after start and before the wait, for a test that must
// read a FIFO while the program writes.
Outcome RunProgram(const QStringList& arguments, const std::function<void(QProcess&)>& setUp = {},
                   const QStringList& asUser = {}, const std::function<void()>& whileRunning = {}) {
  QProcess program;
  if (setUp) setUp(program);
  if (asUser.isEmpty()) {
    program.start(QStringLiteral(FERROWEND_SEARCH_BINARY), arguments);
  } else {
    program.start(asUser.first(),
                  asUser.mid(1) + QStringList{QStringLiteral(FERROWEND_SEARCH_BINARY)} + arguments);
  }
  // Closing the write channel gives the program end of file on standard input at once.
  program.closeWriteChannel();
  if (whileRunning) whileRunning();
  // A time-out of 60 seconds or an exit other than normal returns an Outcome with status -1 and
  // empty output.
  if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit) return {};
  return {program.exitCode(), program.readAllStandardOutput(), program.readAllStandardError()};
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  // "(unreadable)" differs from every expected content, so a file that cannot be opened fails the
  // comparison instead of passing as empty.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QByteArray Say(const QString& path, const char* cause) {
  // Builds the report line the program writes, with the path as bytes in the local file-name
  // encoding.
  return "ferrowend-search: " + QFile::encodeName(path) + ": " + cause + "\n";
}

struct FullDiskCase {
  const char* name;
  // The page is this many 'x' bytes, so the term "x" gives that many rows; room is the free space
  // asked of fillLeaving.
  int occurrences;  // one row each
  off_t room;
};

// Lets gtest name a failing case by its name.
void PrintTo(const FullDiskCase& c, std::ostream* out) {
  *out << c.name;
}

class FullDiskTest : public ::testing::TestWithParam<FullDiskCase> {};

// The old output is written while the disk has room; after the failed run it must still hold "old
// rows", and the folder must hold only the filler and out.txt.
TEST_P(FullDiskTest, FullDiskNoLongerEmptiesTheOutputFileAndExitsTwoWithTheSystemsWords) {
  const FullDiskCase& c = GetParam();
  testing::FullDisk disk;
  // Some machines do not allow a tmpfs to be mounted, so the test is skipped there.
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  testing::TempFiles files;
  const QString input = files.write(u"a.html"_s, QByteArray(c.occurrences, 'x'));
  const QString out = disk.path(u"out.txt"_s);
  {
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old rows") == 8);
  }
  disk.fillLeaving(c.room);

  const Outcome outcome = RunProgram({u"-t"_s, u"x"_s, u"-o"_s, out, input});
  EXPECT_EQ(outcome.status, ExitTrouble);
  EXPECT_EQ(outcome.messages, Say(out, "No space left on device"));
  EXPECT_EQ(ReadAll(out), "old rows");
  EXPECT_EQ(disk.names(), (QStringList{u"filler"_s, u"out.txt"_s}));  // no temporary file left behind
}

// One row, 20000 rows, and 20000 rows with 8192 bytes free, so part of the rows can be written
// before the disk is full.
INSTANTIATE_TEST_SUITE_P(Rows, FullDiskTest,
                         ::testing::Values(FullDiskCase{"FewRowsThatFitEveryBuffer", 1, 0},
                                           FullDiskCase{"RowsFarBeyondEveryBuffer", 20000, 0},
                                           FullDiskCase{"RoomForPartOfTheRows", 20000, 8192}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SearchProgram, FailedWriteToStandardOutputIsNoLongerReportedAsSuccess) {
  testing::TempFiles files;
  const QString a = files.write(u"a.html"_s, "hit");
  // Every write to /dev/full fails with ENOSPC, so both the rows and the usage text fail to be
  // written.
  const auto toFull = [](QProcess& program) { program.setStandardOutputFile(u"/dev/full"_s); };
  for (const QStringList& arguments : {QStringList{u"-t"_s, u"hit"_s, a}, QStringList{u"--help"_s}}) {
    const Outcome outcome = RunProgram(arguments, toFull);
    EXPECT_EQ(outcome.status, ExitTrouble) << arguments.join(u' ').toStdString();
    // The failure is named "standard output", and the status is ExitTrouble for the search and for
    // --help.
    EXPECT_EQ(outcome.messages, "ferrowend-search: standard output: No space left on device\n");
  }
}

// A size limit below the rows' size once killed the program with SIGXFSZ before it could say why.
TEST(SearchProgram, FileSizeLimitIsReportedWithItsCauseAndTheOldFileStaysWhole) {
  testing::TempFiles files;
  const QString input = files.write(u"a.html"_s, QByteArray(2000, 'x'));
  const QString out = files.write(u"out.txt"_s, "old rows");
  const auto limited = [](QProcess& program) {
    program.setChildProcessModifier([] {
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 4096;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
  };
  const Outcome outcome = RunProgram({u"-t"_s, u"x"_s, u"-o"_s, out, input}, limited);
  EXPECT_EQ(outcome.status, ExitTrouble);
  EXPECT_EQ(outcome.messages, Say(out, "File too large"));
  EXPECT_EQ(ReadAll(out), "old rows");
  // QDir::Hidden is included so a leftover hidden temporary file would show in the list.
  EXPECT_EQ(QDir(files.root()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{u"a.html"_s, u"out.txt"_s}));
}

// type is S_IFIFO or S_IFCHR, device is the character device number, status and messages are the
// expected outcome, and reader false leaves a FIFO without a reader.
struct SpecialCase {
  const char* name;
  mode_t type;
  dev_t device;
  int status;
  const char* messages;  // after "ferrowend-search: OUT: "
  bool reader = true;    // a FIFO's
};

void PrintTo(const SpecialCase& c, std::ostream* out) {
  *out << c.name;
}

class SpecialOutputTest : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialOutputTest, OutputOntoADeviceOrFifoNoLongerReplacesIt) {
  const SpecialCase& c = GetParam();
  testing::TempFiles files;
  const QString a = files.write(u"a.html"_s, "hit");
  const QString node = files.path(u"node"_s);
  const QByteArray nodePath = QFile::encodeName(node);
  // Making nodes, and device nodes above all, may need privileges, so a failure skips the test.
  if (::mknod(nodePath.constData(), c.type | 0666, c.device) != 0)
    GTEST_SKIP() << "cannot make the node here: " << std::strerror(errno);
  if (c.type == S_IFCHR) {
    // Where a device node can be made but not opened, for example on a mount that forbids devices,
    // the test is skipped.
    const int probe = ::open(nodePath.constData(), O_WRONLY);
    if (probe < 0) GTEST_SKIP() << "device nodes cannot be opened here: " << std::strerror(errno);
    ::close(probe);
  }
  // A FIFO's reader is there before the writer, so that neither waits; the rows wait in the pipe.
  const int reader = c.type == S_IFIFO && c.reader ? ::open(nodePath.constData(), O_RDONLY | O_NONBLOCK) : -1;

  const Outcome outcome = RunProgram({u"-t"_s, u"hit"_s, u"-o"_s, node, a});
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.messages, *c.messages ? Say(node, c.messages) : QByteArray());
  struct stat status {};
  // lstat is used so the check sees a node that was replaced, even by a symbolic link.
  ASSERT_EQ(::lstat(nodePath.constData(), &status), 0);
  EXPECT_EQ(status.st_mode & S_IFMT, c.type);
  if (c.type == S_IFCHR) {
    EXPECT_EQ(status.st_rdev, c.device);
  }
  if (reader >= 0) {
    // 256 bytes hold the header and the one row.
    char got[256];
    const ssize_t size = ::read(reader, got, sizeof got);
    ::close(reader);
    EXPECT_EQ(QByteArray(got, size > 0 ? size : 0), "File\tValue\t\r\n" + a.toUtf8() + "\thit...\t\r\n");
  }
}

// makedev(1, 3) and makedev(1, 7) are /dev/null and /dev/full on Linux. "No such device or
// address" is ENXIO, which opening a FIFO for writing without blocking gives when it has no
// reader.
INSTANTIATE_TEST_SUITE_P(Nodes, SpecialOutputTest,
                         ::testing::Values(SpecialCase{"Fifo", S_IFIFO, 0, ExitFound, ""},
                                           SpecialCase{"FifoWithoutReaderNoLongerWaitsForOne", S_IFIFO, 0,
                                                       ExitTrouble, "No such device or address", false},
                                           SpecialCase{"NullDevice", S_IFCHR, makedev(1, 3), ExitFound, ""},
                                           SpecialCase{"FullDevice", S_IFCHR, makedev(1, 7), ExitTrouble,
                                                       "No space left on device"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The first bytes, once they come, then the reader goes away as `head -c 100` does.
QByteArray TakeFirstBytesAndGo(int reader) {
  // Waits up to 20 seconds for data; with none, no bytes are taken and the reader is closed all
  // the same.
  pollfd ready{reader, POLLIN, 0};
  char first[100];
  const ssize_t size = ::poll(&ready, 1, 20000) == 1 ? ::read(reader, first, sizeof first) : 0;
  ::close(reader);
  return QByteArray(first, size > 0 ? size : 0);
}

// A pipe's reader that goes away once killed the program with SIGPIPE, silently and with every row lost.
// Rows named by -o are a failure with its cause; standard output closed early ends the search quietly.
TEST(SearchProgram, ReaderThatGoesAwayNoLongerKillsTheProgram) {
  testing::TempFiles files;
  // 50000 rows are far more than a pipe holds, so the program is still writing when the reader
  // closes.
  const QString many = files.write(u"many.html"_s, QByteArray("<td>table</td>\n").repeated(50000));
  const QString fifo = files.path(u"fifo"_s);
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QStringList search{u"-t"_s, u"table"_s, many};

  // O_NONBLOCK lets the open succeed before any writer. O_CLOEXEC keeps the child from inheriting
  // a read end, which would keep the pipe open and let the writes succeed.
  int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  QByteArray taken;
  const Outcome intoFifo =
      RunProgram(search + QStringList{u"-o"_s, fifo}, {}, {}, [&] { taken = TakeFirstBytesAndGo(reader); });
  EXPECT_EQ(intoFifo.status, ExitTrouble);
  EXPECT_EQ(intoFifo.messages, Say(fifo, "Broken pipe"));
  // The first bytes must be the header and the start of the first row.
  EXPECT_TRUE(taken.startsWith(QByteArray("File\tValue\t\r\n" + many.toUtf8()))) << taken.toStdString();

  // Standard output is a pipe that no program reads any more, as `| head` leaves it.
  for (const QStringList& arguments : {search, QStringList{u"--help"_s}}) {
    int ends[2];
    // The read end is closed at once, so every write to the write end fails with a broken pipe.
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    const auto intoClosedPipe = [&](QProcess& program) {
      // dup2 makes the write end the child's standard output; the new descriptor does not have
      // close-on-exec, so it stays open across exec.
      program.setChildProcessModifier([&] { ::dup2(ends[1], STDOUT_FILENO); });
    };
    const Outcome quiet = RunProgram(arguments, intoClosedPipe);
    ::close(ends[1]);
    // A closed standard output ends the run with ExitFound and no message, for the search and for
    // --help.
    EXPECT_EQ(quiet.status, ExitFound) << arguments.join(u' ').toStdString();
    EXPECT_EQ(quiet.messages, "") << arguments.join(u' ').toStdString();
  }
}

// Every way of naming a searched file as the output is refused before a row is written.
TEST(SearchProgram, OutputThatIsAnInputFileIsRefusedInsteadOfReplacingIt) {
  testing::TempFiles files;
  const QString a = files.write(u"site/a.html"_s, "hit");
  files.write(u"site/sub/b.html"_s, "hit");
  const QString site = files.path(u"site"_s);
  const QString list = files.write(u"list.txt"_s, a.toUtf8() + "\n");
  const QString terms = files.write(u"terms.txt"_s, "hit\n");
  const QString link = files.path(u"link.html"_s);
  const QString hard = files.path(u"hard.html"_s);
  ASSERT_TRUE(QFile::link(a, link));
  ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(hard).constData()), 0);
  // sub/.. and the doubled slash make another spelling of a's path.
  const QString spelled = site + u"/sub/.././/a.html"_s;
  // The program's standard output is a itself, opened for appending, with no -o given.
  const auto appendTo = [&](QProcess& program) { program.setStandardOutputFile(a, QIODevice::Append); };

  const struct {
    const char* name;
    QStringList arguments;
    // The refusal names the input as it was given, a for every spelling, link and folder of the
    // output.
    QString named;  // the input as the refusal names it
    std::function<void(QProcess&)> setUp;
  } cases[] = {
      {"same path", {u"-t"_s, u"hit"_s, u"-o"_s, a, a}, a, {}},
      {"another spelling", {u"-t"_s, u"hit"_s, u"-o"_s, spelled, a}, a, {}},
      {"symbolic link", {u"-t"_s, u"hit"_s, u"-o"_s, link, a}, a, {}},
      {"hard link", {u"-t"_s, u"hit"_s, u"-o"_s, hard, a}, a, {}},
      {"inside a folder argument", {u"-t"_s, u"hit"_s, u"-o"_s, a, site}, a, {}},
      {"listed by --files-from", {u"-t"_s, u"hit"_s, u"-o"_s, spelled, u"--files-from"_s, list}, a, {}},
      {"the --files-from list", {u"-t"_s, u"hit"_s, u"-o"_s, list, u"--files-from"_s, list}, list, {}},
      {"the term list", {u"-T"_s, terms, u"-o"_s, terms, a}, terms, {}},
      {"standard output appended to it", {u"-t"_s, u"hit"_s, a}, a, appendTo},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunProgram(c.arguments, c.setUp);
    EXPECT_EQ(outcome.status, ExitTrouble) << c.name;
    EXPECT_EQ(outcome.messages, Say(c.named, "input file is also the output")) << c.name;
    EXPECT_TRUE(outcome.rows.isEmpty()) << c.name;
    // After each case a, the list and the term list must keep their content.
    EXPECT_EQ(ReadAll(a), "hit") << c.name;
    EXPECT_EQ(ReadAll(list), a.toUtf8() + "\n") << c.name;
    EXPECT_EQ(ReadAll(terms), "hit\n") << c.name;
  }
}

// Root reads every folder, so as root the program runs as the user nobody.
TEST(SearchProgram, FolderArgumentThatCannotBeReadIsReportedLikeAFileButItsSubfoldersStaySilent) {
  testing::TempFiles files;
  const QString a = files.write(u"a.html"_s, "hit");
  files.write(u"locked/x.html"_s, "hit");
  const QString y = files.write(u"open/y.html"_s, "hit");
  files.write(u"open/shut/z.html"_s, "hit");
  const QString locked = files.path(u"locked"_s);
  const QString open = files.path(u"open"_s);
  // 0755: the test user and the user nobody can reach the tree and read what it holds.
  const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
  for (const QString& path : {files.root(), open, a, y}) QFile::setPermissions(path, everyone);
  // shut, inside open, is unreadable; a subfolder that cannot be read must not be reported.
  QFile::setPermissions(open + u"/shut"_s, {});
  QStringList asUser;
  // Root reads any folder, so the program runs through setpriv as uid and gid 65534, and the test
  // is skipped if nobody cannot run it.
  if (::geteuid() == 0) {
    const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
    if (setpriv.isEmpty())
      GTEST_SKIP() << "running as root without setpriv: no user for whom a folder is shut";
    asUser = {setpriv, u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s};
    if (RunProgram({u"-t"_s, u"hit"_s, a}, {}, asUser).status != ExitFound)
      GTEST_SKIP() << "the program cannot run as nobody here";
  }
  const auto rowsOf = [](const QStringList& paths) {
    QByteArray rows = "File\tValue\t\r\n";
    for (const QString& path : paths) rows += path.toUtf8() + "\thit...\t\r\n";
    return rows;
  };

  const struct {
    const char* name;
    QFile::Permissions lockedMode;
  } cases[] = {
      {"no permission at all", {}},
      {"names may not be listed", QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther},
      {"entries may not be reached", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther},
  };
  for (const auto& c : cases) {
    QFile::setPermissions(locked, c.lockedMode);
    const Outcome outcome = RunProgram({u"-t"_s, u"hit"_s, locked, open, a}, {}, asUser);
    EXPECT_EQ(outcome.status, ExitTrouble) << c.name;
    EXPECT_EQ(outcome.messages, Say(locked, "Permission denied")) << c.name;
    // locked/x.html and open/shut/z.html never give rows; y and a do.
    EXPECT_EQ(outcome.rows, rowsOf({y, a})) << c.name;
  }
  const Outcome subfolderOnly = RunProgram({u"-t"_s, u"hit"_s, open}, {}, asUser);
  EXPECT_EQ(subfolderOnly.status, ExitFound);
  EXPECT_TRUE(subfolderOnly.messages.isEmpty()) << subfolderOnly.messages.toStdString();
  EXPECT_EQ(subfolderOnly.rows, rowsOf({y}));
  // Permissions are given back so the folders can be entered and changed again after the test.
  QFile::setPermissions(locked, everyone);
  QFile::setPermissions(open + u"/shut"_s, everyone);
}

// Files searched ahead on other threads must give the rows, messages and status of one thread.
TEST(SearchProgram, RowsOnFourThreadsAreByteForByteTheRowsOnOne) {
  testing::TempFiles files;
  const QByteArray page = "<table><tr><td>Lorem</td><TD>lorem ipsum</TD></tr></table>\r\n";
  for (int i = 0; i < 120; ++i) {
    // 120 pages spread over folders d0 to d6, each a different number of copies of page: for i =
    // 3, 1 + 111 % 400 gives 112 copies.
    files.write(u"site/d%1/p%2.html"_s.arg(i % 7).arg(i), page.repeated(1 + (i * 37) % 400));
  }
  // big.html alone gives 40000 rows for "<td", so the check at least 40000 rows means the big file
  // was searched.
  files.write(u"site/big.html"_s, QByteArray("lorem <td>").repeated(40000));
  const QString missing = files.path(u"missing.html"_s);
  for (const QStringList& search : {QStringList{u"-t"_s, u"<td"_s}, QStringList{u"-i"_s, u"-t"_s, u"lorem"_s},
                                    QStringList{u"--json"_s, u"-t"_s, u"<td"_s}}) {
    const QStringList arguments = search + QStringList{files.path(u"site"_s), missing};
    const Outcome one = RunProgram(QStringList{u"-j"_s, u"1"_s} + arguments);
    ASSERT_EQ(one.status, 2);
    EXPECT_GT(one.rows.count('\n'), 40000);
    EXPECT_EQ(one.messages, Say(missing, "No such file or directory"));
    // Four threads, and the default of one per core.
    for (const QStringList& threads : {QStringList{u"-j4"_s}, QStringList{}}) {
      const Outcome many = RunProgram(threads + arguments);
      EXPECT_EQ(many.status, one.status) << threads.join(u' ').toStdString();
      // EXPECT_TRUE with == keeps a mismatch from printing megabytes of rows.
      EXPECT_TRUE(many.rows == one.rows) << threads.join(u' ').toStdString();
      EXPECT_EQ(many.messages, one.messages) << threads.join(u' ').toStdString();
    }
  }
}

TEST(SearchProgram, ThreadCountThatIsNotANumberFromOneUpIsAUsageError) {
  for (const char* count : {"0", "-1", "many"}) {
    // The count is refused before any file is opened, so x.html need not exist and no row is
    // written.
    const Outcome outcome = RunProgram({u"-j"_s, QString::fromLatin1(count), u"-t"_s, u"a"_s, u"x.html"_s});
    EXPECT_EQ(outcome.status, 2) << count;
    EXPECT_TRUE(outcome.rows.isEmpty()) << count;
    const QByteArray expected = "ferrowend-search: option -j needs a number of threads from 1 up, not \"" +
                                QByteArray(count) + "\"\nUsage: ";
    EXPECT_TRUE(outcome.messages.startsWith(expected)) << outcome.messages.toStdString();
  }
}

}  // namespace
}  // namespace ferrowend::cli
