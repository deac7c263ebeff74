#include "FullDisk.h"
#include "platform/Failure.h"
#include "platform/QtSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

TEST(TruthValue, TrueFalseAndNumbers) {
  EXPECT_TRUE(TruthValue(u"True"_s));
  EXPECT_FALSE(TruthValue(u"False"_s));
  EXPECT_TRUE(TruthValue(u"1"_s));
  EXPECT_TRUE(TruthValue(u"-1"_s));
  EXPECT_FALSE(TruthValue(u"0"_s));
  for (const QString& bad : {u"maybe"_s, u"true"_s, QString(), u"1x"_s}) {
    EXPECT_THROW(TruthValue(bad), Failure) << bad.toStdString();
  }
  EXPECT_EQ(TruthText(true), u"True"_s);
  EXPECT_EQ(TruthText(false), u"False"_s);
}

class QtSettingsStoreTest : public ::testing::Test {
 protected:
  QString file() const { return config.filePath(u"Parvolen.conf"_s); }
  void writeFile(const QByteArray& text) const {
    QFile out(file());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
  }
  QByteArray fileText() const {
    QFile in(file());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }

  QTemporaryDir config;
};

// Makes writing any file longer than a few bytes fail with EFBIG, even as root, while it lives.
class FileSizeLimit {
 public:
  FileSizeLimit() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

// The store is Parvolen.conf in the user's settings folder, section [Ferrowend], every value a text.
TEST_F(QtSettingsStoreTest, WritesTheUsersParvolenFileAtOnce) {
  {
    QtSettingsStore store(file());
    EXPECT_EQ(store.read(u"Text1"_s, u"none"_s), u"none"_s);
    store.write(u"Text1"_s, u"a, b::c"_s);
    store.write(u"FindSets"_s, QString());
    const QByteArray text = fileText();
    EXPECT_TRUE(text.contains("[Ferrowend]")) << text.constData();
    EXPECT_TRUE(text.contains("Text1=")) << text.constData();
  }
  QtSettingsStore again(file());
  EXPECT_EQ(again.read(u"Text1"_s, QString()), u"a, b::c"_s);
  EXPECT_EQ(again.read(u"FindSets"_s, u"default"_s), QString());
}

// QSettings keeps the first problem it met; a malformed line read once made every later write look
// failed. Only a write that did not reach the file may report.
TEST_F(QtSettingsStoreTest, MalformedLineDoesNotMakeLaterWritesReportFailure) {
  const struct {
    const char* name;
    QByteArray before;
    bool writeFails;
  } cases[] = {
      {"clean file", "[Ferrowend]\nText1=old\n", false},
      {"malformed line", "[Ferrowend]\nText1=old\n=no key\n", false},
      {"malformed section", "[Ferrowend\nText1=old\n", false},
      {"clean file, write fails", "[Ferrowend]\nText1=old\n", true},
      {"malformed line, write fails", "[Ferrowend]\nText1=old\n=no key\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(c.before);
    QtSettingsStore store(file());
    if (c.writeFails) {
      FileSizeLimit limit;
      EXPECT_THROW(store.write(u"Option1"_s, u"True"_s), Failure);
      EXPECT_EQ(fileText(), c.before);
      continue;
    }
    for (const QString& term : {u"n"_s, u"ne"_s, u"needle"_s}) {
      EXPECT_NO_THROW(store.write(u"Text1"_s, term));
    }
    EXPECT_EQ(QtSettingsStore(file()).read(u"Text1"_s, QString()), u"needle"_s);
  }
}

// TMPDIR names another folder while it lives.
class TemporaryFolderVariable {
 public:
  explicit TemporaryFolderVariable(const QString& folder) : saved_(qgetenv("TMPDIR")) {
    qputenv("TMPDIR", QFile::encodeName(folder));
  }
  ~TemporaryFolderVariable() {
    if (saved_.isNull()) {
      qunsetenv("TMPDIR");
    } else {
      qputenv("TMPDIR", saved_);
    }
  }
  TemporaryFolderVariable(const TemporaryFolderVariable&) = delete;
  TemporaryFolderVariable& operator=(const TemporaryFolderVariable&) = delete;

 private:
  QByteArray saved_;
};

// Reading once copied the file into TMPDIR first: with no room there, start-up reported every read as
// failed and lost the saved term. A read writes nothing.
TEST_F(QtSettingsStoreTest, ReadingNeedsNoRoomToWriteAndNoScratchFolder) {
  writeFile("[Ferrowend]\nText1=needle in the haystack\nOption4=True\n");
  {
    FileSizeLimit limit;
    EXPECT_EQ(QtSettingsStore(file()).read(u"Text1"_s, QString()), u"needle in the haystack"_s);
  }
  const testing::FullDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs of its own can be mounted here";
  disk.fillLeaving(0);
  const TemporaryFolderVariable full(disk.root());
  EXPECT_EQ(QtSettingsStore(file()).read(u"Option4"_s, QString()), u"True"_s);
}

// A write made its scratch copy in TMPDIR, so with no room there every choice was lost, silently for the
// options and the term. The copy is made beside the settings file, on the disk the file itself needs.
TEST_F(QtSettingsStoreTest, WritingNeedsNoRoomInTheTemporaryFolder) {
  const testing::FullDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs of its own can be mounted here";
  disk.fillLeaving(0);
  const TemporaryFolderVariable full(disk.root());
  QtSettingsStore store(config.filePath(u"new/Parvolen.conf"_s));
  store.write(u"Text1"_s, u"needle"_s);
  store.write(u"Option4"_s, u"True"_s);
  EXPECT_EQ(store.read(u"Text1"_s, QString()), u"needle"_s);
  EXPECT_EQ(store.read(u"Option4"_s, QString()), u"True"_s);
  EXPECT_EQ(QDir(config.filePath(u"new"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"Parvolen.conf"_s});
}

// QSettings takes a file of the size and time it has read before for the same file, and a file rewritten
// within one tick of the clock keeps its time: on a tmpfs a write takes far less than a tick. Values of
// one length written one after the other must each read back.
TEST(QtSettingsStore, EachWriteOfTheSameLengthReadsBackWithinOneTickOfTheClock) {
  QTemporaryDir memory(u"/dev/shm/settings-XXXXXX"_s);
  if (!memory.isValid()) GTEST_SKIP() << "no tmpfs at /dev/shm";
  const TemporaryFolderVariable scratch(memory.path());
  QtSettingsStore store(memory.filePath(u"Parvolen.conf"_s));
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const QString term(4, QChar::fromLatin1(letter));
    store.write(u"Text1"_s, term);
    EXPECT_EQ(store.read(u"Text1"_s, QString()), term);
  }
}

// A FIFO once held the window at start-up, waiting for a writer that never came.
TEST_F(QtSettingsStoreTest, FileThatCannotBeReadFailsTheReadAtOnce) {
  const struct {
    const char* name;
    std::function<bool(const QString&)> make;
    const char16_t* cause;
  } cases[] = {
      {"folder", [](const QString& path) { return QDir().mkdir(path); }, u"Not a regular file"},
      {"FIFO", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
       u"Not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.make(file()));
    try {
      QtSettingsStore(file()).read(u"Text1"_s, QString());
      ADD_FAILURE() << "an unreadable settings file read as empty";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.description(), u"Cannot read the settings file "_s + file() + u": " + c.cause);
    }
    EXPECT_THROW(QtSettingsStore(file()).write(u"Text1"_s, u"x"_s), Failure);
    QDir().rmdir(file());
    QFile::remove(file());
  }
}

}  // namespace
}  // namespace ferrowend
