// Every file the program writes, against every way writing it can go wrong: the cause is told, nothing
// that is not a regular file is replaced, and no old file is emptied.
#include "AsAnotherUser.h"
#include "FullDisk.h"
#include "TempFiles.h"
#include "WrittenFiles.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;
using testing::AsAnotherUser;

enum class Written { Results, Settings };

enum class Target {
  FullDisk,        // a 64 KiB tmpfs with no room left
  ReadOnlyFolder,  // a writable file in a folder the writer may not change
  ReadOnlyFile,    // a file the writer may not write, in a folder it may change
  Fifo,
  FifoWithoutReader,
  FifoWhoseReaderQuits,  // takes the first bytes and goes, as `head -c 100` does
  NullDevice,
  FullDevice,
  LinkToFile,
  LinkToDevice,
  FileSizeLimit,  // RLIMIT_FSIZE below the new file's size
};

// What is at the path afterwards.
enum class Outcome {
  OldKept,        // the old file, byte for byte
  NewWritten,     // a regular file with the new bytes (through a link: its target, the link kept)
  WrittenInto,    // the node kept; a FIFO's reader got the new bytes
  NodeLeftAlone,  // the node kept, nothing written into it
};

struct WriteCase {
  const char* name;
  Written file;
  int rows;  // results only
  Target target;
  const char* cause;  // "" when the write succeeds
  Outcome outcome;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << c.name;
}

const QByteArray OldResults = "old rows\r\n";
const QByteArray OldSettings = "[Ferrowend]\nText1=old\n";
const QByteArray NewSettings = "[Ferrowend]\nText1=new\n";

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void WriteOld(const QString& path, const QByteArray& bytes, QFile::Permissions permissions) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << path.toStdString();
  file.close();
  QFile::setPermissions(path, permissions);
}

bool MakeNode(const QString& path, mode_t type, dev_t device = 0) {
  return ::mknod(QFile::encodeName(path).constData(), type | 0666, device) == 0;
}

mode_t TypeOf(const QString& path) {
  struct stat status {};
  return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

QByteArray LinkText(const QString& path) {
  char text[256];
  const ssize_t size = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
  return QByteArray(text, size > 0 ? size : 0);
}

struct Helped {
  int code = -1;
  QByteArray report;
};

Helped RunHelper(const QStringList& arguments, const std::optional<AsAnotherUser>& asUser,
                 const std::function<void()>& whileRunning) {
  if (asUser) {
    const AsAnotherUser::Outcome outcome = asUser->run(QStringLiteral(FERROWEND_WRITE_HELPER), arguments);
    return {outcome.code, outcome.out};
  }
  QProcess helper;
  helper.start(QStringLiteral(FERROWEND_WRITE_HELPER), arguments);
  if (whileRunning) whileRunning();
  // A FIFO nobody reads would hold a writer that opened it for ever.
  if (!helper.waitForFinished(20000)) helper.kill();
  if (helper.exitStatus() != QProcess::NormalExit) return {};
  return {helper.exitCode(), helper.readAllStandardOutput()};
}

constexpr auto Everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                          QFile::ReadOther | QFile::WriteOther;
constexpr auto OpenFolder = Everyone | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

class WrittenFilesTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WrittenFilesTest, TellTheCauseAndNeverReplaceANodeOrEmptyAnOldFile) {
  const WriteCase& c = GetParam();
  const bool results = c.file == Written::Results;
  const QByteArray oldBytes = results ? OldResults : OldSettings;
  const QByteArray newBytes = results ? testing::RowsText(c.rows) : NewSettings;

  testing::TempFiles files;
  std::optional<testing::FullDisk> disk;
  if (c.target == Target::FullDisk) {
    disk.emplace();
    if (!disk->mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  }
  const QString folder = disk ? disk->root() : files.path(u"folder"_s);
  QDir().mkpath(folder);
  const QString path = folder + (results ? u"/results.txt"_s : u"/Parvolen.conf"_s);
  QString regular = path;  // the regular file that is, or stands behind, the path
  std::optional<AsAnotherUser> asUser;
  QStringList arguments{results ? u"results"_s : u"settings"_s, path,
                        results ? QString::number(c.rows) : u"new"_s};

  int reader = -1;
  std::function<void()> whileRunning;
  switch (c.target) {
    case Target::FullDisk:
      WriteOld(path, oldBytes, Everyone);
      disk->fillLeaving(0);
      break;
    case Target::ReadOnlyFolder:
    case Target::ReadOnlyFile:
      asUser = AsAnotherUser::find();
      if (!asUser) GTEST_SKIP() << "no other user to run as";
      WriteOld(path, oldBytes,
               c.target == Target::ReadOnlyFile ? QFile::ReadOwner | QFile::ReadOther : Everyone);
      AsAnotherUser::openUp(files.root(), folder);
      // The writer may not change the read-only folder (the tests, its owner or root, still may); it may
      // change the folder of the read-only file.
      QFile::setPermissions(folder, c.target == Target::ReadOnlyFolder
                                        ? AsAnotherUser::Open & ~QFile::Permissions(QFile::WriteOwner)
                                        : OpenFolder);
      break;
    case Target::Fifo:
      ASSERT_TRUE(MakeNode(path, S_IFIFO));
      // Only the results are written into a FIFO; the settings must not even open it, so none reads.
      if (results) reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
      break;
    case Target::FifoWithoutReader:
      ASSERT_TRUE(MakeNode(path, S_IFIFO));
      break;
    case Target::FifoWhoseReaderQuits:
      ASSERT_TRUE(MakeNode(path, S_IFIFO));
      // Not handed to the writer: a reader it held itself would keep the pipe whole.
      reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      whileRunning = [&reader] {
        pollfd ready{reader, POLLIN, 0};
        char first[100];
        if (::poll(&ready, 1, 20000) == 1 && ::read(reader, first, sizeof first) > 0) {
          ::close(reader);
          reader = -1;
        }
      };
      break;
    case Target::NullDevice:
    case Target::FullDevice:
    case Target::LinkToDevice:
      if (!MakeNode(folder + u"/device"_s, S_IFCHR, makedev(1, c.target == Target::FullDevice ? 7 : 3)))
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
      if (c.target == Target::LinkToDevice) {
        ASSERT_TRUE(QFile::link(u"device"_s, path));
      } else {
        ASSERT_TRUE(QFile::rename(folder + u"/device"_s, path));
      }
      break;
    case Target::LinkToFile:
      regular = folder + u"/real"_s;
      WriteOld(regular, oldBytes, Everyone);
      ASSERT_TRUE(QFile::link(u"real"_s, path));
      break;
    case Target::FileSizeLimit:
      WriteOld(path, oldBytes, Everyone);
      arguments << QString::number(results ? newBytes.size() / 2 : oldBytes.size() / 2);
      break;
  }
  const mode_t typeBefore = TypeOf(path);
  const QStringList namesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);

  const Helped run = RunHelper(arguments, asUser, whileRunning);
  QFile::setPermissions(folder, OpenFolder);

  const QByteArray report =
      !*c.cause ? QByteArray()
      : results ? QByteArray(c.cause)
                : "Cannot write the settings file " + QFile::encodeName(path) + ": " + c.cause;
  EXPECT_EQ(run.code, *c.cause ? 1 : 0);
  EXPECT_EQ(run.report, report);
  EXPECT_EQ(TypeOf(path), typeBefore);
  if (typeBefore == S_IFLNK) {
    EXPECT_EQ(LinkText(path), c.target == Target::LinkToFile ? "real" : "device");
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), namesBefore)
      << "a temporary file was left behind or a name was replaced";
  switch (c.outcome) {
    case Outcome::OldKept:
      EXPECT_EQ(ReadAll(regular), oldBytes);
      break;
    case Outcome::NewWritten:
      EXPECT_EQ(ReadAll(regular), newBytes);
      break;
    case Outcome::WrittenInto:
      if (reader >= 0) {
        QByteArray got(newBytes.size() + 1, '\0');
        const ssize_t size = ::read(reader, got.data(), std::size_t(got.size()));
        EXPECT_EQ(got.left(size > 0 ? size : 0), newBytes);
      }
      break;
    case Outcome::NodeLeftAlone:
      break;
  }
  if (reader >= 0) ::close(reader);
}

constexpr int Few = 1;
constexpr int Many = 4000;  // past Qt's write buffer and the 64 KiB disk

INSTANTIATE_TEST_SUITE_P(
    Table, WrittenFilesTest,
    ::testing::Values(
        WriteCase{"FewResultsOnAFullDisk", Written::Results, Few, Target::FullDisk, "No space left on device",
                  Outcome::OldKept},
        WriteCase{"ManyResultsOnAFullDisk", Written::Results, Many, Target::FullDisk,
                  "No space left on device", Outcome::OldKept},
        WriteCase{"ResultsInAReadOnlyFolder", Written::Results, Few, Target::ReadOnlyFolder,
                  "Permission denied", Outcome::OldKept},
        WriteCase{"ResultsOverAReadOnlyFile", Written::Results, Few, Target::ReadOnlyFile,
                  "Permission denied", Outcome::OldKept},
        WriteCase{"ResultsIntoAFifo", Written::Results, Few, Target::Fifo, "", Outcome::WrittenInto},
        WriteCase{"ResultsIntoAFifoWithoutReaderNoLongerWaitForOne", Written::Results, Few,
                  Target::FifoWithoutReader, "No such device or address", Outcome::NodeLeftAlone},
        WriteCase{"ResultsIntoAFifoWhoseReaderQuitsNoLongerKillTheWriter", Written::Results, Many,
                  Target::FifoWhoseReaderQuits, "Broken pipe", Outcome::NodeLeftAlone},
        WriteCase{"ResultsIntoTheNullDevice", Written::Results, Many, Target::NullDevice, "",
                  Outcome::WrittenInto},
        WriteCase{"ResultsIntoTheFullDevice", Written::Results, Many, Target::FullDevice,
                  "No space left on device", Outcome::NodeLeftAlone},
        WriteCase{"ResultsThroughALinkToAFile", Written::Results, Many, Target::LinkToFile, "",
                  Outcome::NewWritten},
        WriteCase{"ResultsThroughALinkToADevice", Written::Results, Few, Target::LinkToDevice, "",
                  Outcome::WrittenInto},
        WriteCase{"FewResultsPastTheFileSizeLimit", Written::Results, Few, Target::FileSizeLimit,
                  "File too large", Outcome::OldKept},
        WriteCase{"ManyResultsPastTheFileSizeLimit", Written::Results, Many, Target::FileSizeLimit,
                  "File too large", Outcome::OldKept},
        WriteCase{"SettingsOnAFullDisk", Written::Settings, 0, Target::FullDisk, "No space left on device",
                  Outcome::OldKept},
        WriteCase{"SettingsInAReadOnlyFolder", Written::Settings, 0, Target::ReadOnlyFolder,
                  "Permission denied", Outcome::OldKept},
        WriteCase{"SettingsOverAReadOnlyFile", Written::Settings, 0, Target::ReadOnlyFile,
                  "Permission denied", Outcome::OldKept},
        WriteCase{"SettingsInAFifo", Written::Settings, 0, Target::Fifo, "Not a regular file",
                  Outcome::NodeLeftAlone},
        WriteCase{"SettingsInTheNullDevice", Written::Settings, 0, Target::NullDevice, "Not a regular file",
                  Outcome::NodeLeftAlone},
        WriteCase{"SettingsThroughALinkToAFile", Written::Settings, 0, Target::LinkToFile, "",
                  Outcome::NewWritten},
        WriteCase{"SettingsThroughALinkToADevice", Written::Settings, 0, Target::LinkToDevice,
                  "Not a regular file", Outcome::NodeLeftAlone},
        WriteCase{"SettingsPastTheFileSizeLimit", Written::Settings, 0, Target::FileSizeLimit,
                  "File too large", Outcome::OldKept}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ferrowend
