// The command line's writer on every kind of output: a discarded file's rows never stay, whether they
// went out and were cut back, were held in memory, or were spilled to the temporary folder.
#include "cli/ResultsTextWriter.h"
#include "platform/OutputFile.h"

#include "RenderedRows.h"
#include "TempFiles.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace ferrowend::cli {
namespace {
using namespace Qt::Literals::StringLiterals;
using testing::ChunkForm;
using testing::ChunkForms;
using testing::RenderedFeed;

const QByteArray Caption = "File\tValue\t\r\n";

// Rows of a long path, so that a file's rows pass the bound past which they are no longer held in memory
// (RowsPastTheBound) or pass many large writes yet stay under it (RowsOfManyWrites).
constexpr int RowsPastTheBound = 150'000;
constexpr int RowsOfManyWrites = 20'000;

QString Big(QStringView name) {
  return u"big/"_s + name + u" a page long enough that its rows pass the bound in fewer rows.html"_s;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QByteArray ReadToEnd(int handle) {
  QByteArray got;
  char block[65536];
  for (ssize_t size; (size = ::read(handle, block, sizeof block)) != 0;) {
    if (size > 0)
      got.append(block, size);
    else if (errno != EINTR)
      break;
  }
  return got;
}

// One file of the run: every row differs, so rows cut at the wrong place show.
struct FileRows {
  QString path;
  int rows;
  bool commits;
};

// Rendered rows of a file that is to be committed may come marked so (a file read to its end ahead of
// the run), and are then no longer held.
enum class Feeding { OneByOne, Rendered, RenderedMarkedToCommit };

// Feeds the files to the writer and returns the results text that should reach the output.
QByteArray Feed(ResultsTextWriter& writer, const std::vector<FileRows>& run,
                const std::function<void(int file)>& midFile = {}, Feeding feeding = Feeding::OneByOne) {
  QByteArray expected;
  for (std::size_t f = 0; f < run.size(); ++f) {
    const FileRows& file = run[f];
    writer.beginFile(1, file.path);
    RenderedFeed rendered(writer, file.path);
    QByteArray rows;
    for (int i = 0; i < file.rows; ++i) {
      const QByteArray text = 'r' + QByteArray::number(f) + '-' + QByteArray::number(i);
      const ChunkView chunk = ChunkView::fromSingleByte({text.constData(), std::size_t(text.size())});
      if (feeding != Feeding::OneByOne) {
        rendered.add(chunk, LocateSnippet(chunk.size(), 1, 1));
      } else {
        writer.append(chunk, LocateSnippet(chunk.size(), 1, 1));
      }
      rows += file.path.toUtf8() + '\t' + text + "...\t\r\n";
    }
    if (feeding != Feeding::OneByOne)
      rendered.handOver(feeding == Feeding::RenderedMarkedToCommit && file.commits);
    if (midFile) midFile(static_cast<int>(f));
    if (file.commits) {
      writer.commit();
      if (expected.isEmpty() && !rows.isEmpty()) expected = Caption;
      expected += rows;
    } else {
      writer.discard();
    }
  }
  return expected;
}

// An output the program may be given, with what it held before the run.
class Output {
 public:
  virtual ~Output() = default;
  virtual QIODevice& device() = 0;
  // Ends the writing as the program does and returns what the output holds, or what its reader got.
  virtual QByteArray finish(bool wroteRows) = 0;
  virtual QByteArray expected(const QByteArray& rows) const { return rows; }
};

// -o FILE onto a regular file: replaced only when rows were found.
class ReplacedFile : public Output {
 public:
  explicit ReplacedFile(const testing::TempFiles& files)
      : path_(files.write(u"out.txt"_s, "old rows\r\n")), file_(path_) {
    if (!file_.open()) throw std::runtime_error("cannot open the output");
  }
  QIODevice& device() override { return file_.device(); }
  QByteArray finish(bool wroteRows) override {
    if (wroteRows) {
      EXPECT_TRUE(file_.commit()) << file_.errorString().toStdString();
    } else {
      file_.cancel();
    }
    return ReadAll(path_);
  }
  QByteArray expected(const QByteArray& rows) const override {
    return rows.isEmpty() ? "old rows\r\n" : rows;
  }

 private:
  QString path_;
  OutputFile file_;
};

// Standard output redirected into a regular file, opened as the shell does for >, >> and 1<>.
class RedirectedFile : public Output {
 public:
  RedirectedFile(const testing::TempFiles& files, int flags, QByteArray old)
      : path_(files.write(u"out.txt"_s, old)), flags_(flags), old_(std::move(old)) {
    const int handle = ::open(QFile::encodeName(path_).constData(), O_WRONLY | flags);
    if (handle < 0 ||
        !file_.open(handle, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
      throw std::runtime_error("cannot open the output");
  }
  QIODevice& device() override { return file_; }
  int handle() const { return file_.handle(); }
  const QString& path() const { return path_; }
  QByteArray finish(bool) override {
    file_.close();
    return ReadAll(path_);
  }
  QByteArray expected(const QByteArray& rows) const override {
    if (flags_ & O_APPEND) return old_ + rows;
    if (flags_ & O_TRUNC) return rows;
    return rows + old_.mid(rows.size());
  }

 private:
  QString path_;
  int flags_;
  QByteArray old_;
  QFile file_;
};

// A reader drains the other end as the rows come, as a pager would.
class Drained {
 public:
  explicit Drained(int handle)
      : reader_([this, handle] {
          got_ = ReadToEnd(handle);
          ::close(handle);
        }) {}
  QByteArray join() {
    reader_.join();
    return got_;
  }

 private:
  QByteArray got_;
  std::thread reader_;
};

class Pipe : public Output {
 public:
  Pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    file_.open(ends[1], QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    reader_ = std::make_unique<Drained>(ends[0]);
  }
  QIODevice& device() override { return file_; }
  QByteArray finish(bool) override {
    file_.close();
    return reader_->join();
  }

 private:
  QFile file_;
  std::unique_ptr<Drained> reader_;
};

// -o FIFO: written into, never replaced.
class Fifo : public Output {
 public:
  explicit Fifo(const testing::TempFiles& files) : path_(files.path(u"fifo"_s)), file_(path_) {
    const QByteArray name = QFile::encodeName(path_);
    if (::mkfifo(name.constData(), 0600) != 0) throw std::runtime_error("no FIFO");
    // The reader is there first, so that opening the writer does not wait.
    const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0 || !file_.open()) throw std::runtime_error("cannot open the FIFO");
    ::fcntl(reader, F_SETFL, 0);
    reader_ = std::make_unique<Drained>(reader);
  }
  QIODevice& device() override { return file_.device(); }
  QByteArray finish(bool) override {
    EXPECT_TRUE(file_.commit());
    return reader_->join();
  }

 private:
  QString path_;
  OutputFile file_;
  std::unique_ptr<Drained> reader_;
};

struct OutputKind {
  const char* name;
  std::function<std::unique_ptr<Output>(const testing::TempFiles&)> make;
};

// Made on first use: each test runs in a process of its own, and most of them never need it.
const QByteArray& OldText() {
  static const QByteArray text = QByteArray(30'000'000, '#') + "end of the old text\n";
  return text;
}

const OutputKind OutputKinds[] = {
    {"OutputFile", [](const auto& files) { return std::make_unique<ReplacedFile>(files); }},
    {"StandardOutputIntoAFile",
     [](const auto& files) { return std::make_unique<RedirectedFile>(files, O_TRUNC, OldText()); }},
    {"StandardOutputAppendingToAFile",
     [](const auto& files) { return std::make_unique<RedirectedFile>(files, O_APPEND, "before the run\n"); }},
    {"StandardOutputOverAFileInPlace",
     [](const auto& files) { return std::make_unique<RedirectedFile>(files, 0, OldText()); }},
    {"Pipe", [](const auto&) { return std::make_unique<Pipe>(); }},
    {"Fifo", [](const auto& files) { return std::make_unique<Fifo>(files); }},
};

struct RunCase {
  const char* name;
  std::vector<FileRows> files;
};

const RunCase RunCases[] = {
    {"AllCommitted", {{u"a.html"_s, 3, true}, {Big(u"b"), RowsPastTheBound, true}, {u"c.html"_s, 2, true}}},
    {"DiscardAfterManyRows",
     {{u"a.html"_s, 3, true}, {Big(u"b"), RowsOfManyWrites, false}, {u"c.html"_s, 2, true}}},
    {"DiscardPastTheSpillBound",
     {{u"a.html"_s, 3, true},
      {Big(u"b"), RowsPastTheBound, false},
      {u"c.html"_s, RowsOfManyWrites, true},
      {Big(u"d"), RowsPastTheBound, false}}},
    // The caption went out with the discarded rows: it is taken back too, and comes again before the
    // first row that stays.
    {"FirstFileWithRowsDiscarded",
     {{Big(u"a"), RowsPastTheBound, false}, {u"empty.html"_s, 0, true}, {u"c.html"_s, 2, true}}},
    {"EveryFileDiscarded", {{Big(u"a"), RowsOfManyWrites, false}, {u"b.html"_s, 5, false}}},
};

void PrintTo(const OutputKind& kind, std::ostream* out) {
  *out << kind.name;
}

void PrintTo(const RunCase& run, std::ostream* out) {
  *out << run.name;
}

const char* FeedingSuffix(Feeding feeding) {
  switch (feeding) {
    case Feeding::OneByOne:
      return "";
    case Feeding::Rendered:
      return "_Rendered";
    case Feeding::RenderedMarkedToCommit:
      return "_RenderedMarkedToCommit";
  }
  return "";
}

using WriterCase = std::tuple<OutputKind, RunCase, Feeding>;

class WriterOutputTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterOutputTest, DiscardedRowsNeverStayAndCommittedOnesArriveWhole) {
  const auto& [kind, run, feeding] = GetParam();
  testing::TempFiles files;
  const std::unique_ptr<Output> output = kind.make(files);
  QByteArray expected;
  bool wroteRows = false;
  {
    ResultsTextWriter writer(output->device());
    writer.clear();
    expected = Feed(writer, run.files, {}, feeding);
    ASSERT_TRUE(writer.flush()) << writer.errorString().toStdString();
    wroteRows = writer.wroteRows();
  }
  EXPECT_EQ(wroteRows, !expected.isEmpty());
  const QByteArray got = output->finish(wroteRows);
  const QByteArray want = output->expected(expected);
  EXPECT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want) << "first difference at byte " << [&] {
    qsizetype i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    return i;
  }();
}

INSTANTIATE_TEST_SUITE_P(Outputs, WriterOutputTest,
                         ::testing::Combine(::testing::ValuesIn(OutputKinds), ::testing::ValuesIn(RunCases),
                                            ::testing::Values(Feeding::OneByOne, Feeding::Rendered,
                                                              Feeding::RenderedMarkedToCommit)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) + "_" +
                                  std::get<1>(test.param).name + FeedingSuffix(std::get<2>(test.param));
                         });

// A match at each position of the chunk, so that every snippet border shows: with and without the leading
// dots, and cutting a UTF-8 sequence of two UTF-16 units.
class RenderedRowsTest : public ::testing::TestWithParam<ChunkForm> {};

// The rendered block of a file that failed part-way is dropped, caption and all; the caption comes again
// before the next file's rows, as it does for rows appended one by one.
TEST_P(RenderedRowsTest, RenderedBlockIsWhatAppendWritesIncludingAFileDiscardedPartWay) {
  const ChunkView chunk = GetParam().chunk();
  const QString paths[] = {u"failed part-way.html"_s, u"d\u00e9j\u00e0/vu.html"_s};
  QByteArray appended, rendered;
  QBuffer appendedOut(&appended), renderedOut(&rendered);
  appendedOut.open(QIODevice::WriteOnly);
  renderedOut.open(QIODevice::WriteOnly);
  ResultsTextWriter byAppend(appendedOut), byBlock(renderedOut);
  byAppend.clear();
  byBlock.clear();
  for (const QString& path : paths) {
    byAppend.beginFile(1, path);
    byBlock.beginFile(1, path);
    RenderedFeed feed(byBlock, path);
    for (qsizetype position = 1; position <= chunk.size(); ++position) {
      const SnippetRef snippet = LocateSnippet(chunk.size(), position, 4);
      byAppend.append(chunk, snippet);
      feed.add(chunk, snippet);
    }
    feed.handOver(false);
    if (path == paths[0]) {
      byAppend.discard();
      byBlock.discard();
    } else {
      byAppend.commit();
      byBlock.commit();
    }
  }
  ASSERT_TRUE(byAppend.flush());
  ASSERT_TRUE(byBlock.flush());
  EXPECT_TRUE(appended.startsWith(QByteArray(Caption + paths[1].toUtf8() + "\t")))
      << appended.left(80).toStdString();
  EXPECT_EQ(rendered.toStdString(), appended.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Chunks, RenderedRowsTest, ::testing::ValuesIn(ChunkForms),
                         [](const auto& test) { return std::string(test.param.name); });

// Standard error in the same file as the rows (2>&1): a cut back to where a failed file began would take
// away a message written meanwhile.
TEST(ResultsTextWriter, DiscardNoLongerCutsAwayMessagesWrittenIntoTheSameFile) {
  testing::TempFiles files;
  RedirectedFile rows(files, O_APPEND, {});
  const int savedMessages = ::dup(STDERR_FILENO);
  ASSERT_EQ(::dup2(rows.handle(), STDERR_FILENO), STDERR_FILENO);
  QByteArray expected;
  bool flushed = false;
  {
    ResultsTextWriter writer(rows.device());
    const std::vector<FileRows> run{{u"a.html"_s, 3, true}, {Big(u"b"), RowsPastTheBound, false}};
    expected = Feed(writer, run, [](int file) {
      if (file == 1) (void)!::write(STDERR_FILENO, "message\n", 8);
    });
    flushed = writer.flush();
  }
  ::dup2(savedMessages, STDERR_FILENO);
  ::close(savedMessages);
  EXPECT_TRUE(flushed);
  EXPECT_EQ(rows.finish(true), expected + "message\n");
}

// Another program appending to the same file: its bytes are never cut away; the rows of the failed file
// cannot be taken back, and that is reported as a failed write.
TEST(ResultsTextWriter, OutputGrownByAnotherProgramIsReportedInsteadOfCut) {
  testing::TempFiles files;
  RedirectedFile rows(files, O_APPEND, {});
  ResultsTextWriter writer(rows.device());
  Feed(writer, {{u"a.html"_s, 3, true}, {u"b.html"_s, RowsOfManyWrites, false}}, [&](int file) {
    if (file != 1) return;
    QFile other(rows.path());
    ASSERT_TRUE(other.open(QIODevice::Append));
    other.write("another program\n");
  });
  EXPECT_FALSE(writer.flush());
  EXPECT_EQ(
      writer.errorString(),
      u"written to by another program meanwhile, so the rows of a file that failed cannot be taken back"_s);
  EXPECT_TRUE(ReadAll(rows.path()).endsWith("another program\n"));
}

// A tmpfs of its own with little room, so that spilling runs out of space part-way.
class SmallDisk {
 public:
  explicit SmallDisk(const char* size) {
    mounted_ = dir_.isValid() && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                                         QByteArray(QByteArray("size=") + size).constData()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
};

// With no room in the temporary folder the rows are held in memory instead: the output is still whole and
// in order, also when the folder filled up part-way through a file's rows.
TEST(ResultsTextWriter, TemporaryFolderThatTakesNoRowsFallsBackToMemory) {
  testing::TempFiles files;
  const SmallDisk small("2m");
  const QString notAFolder = files.write(u"not-a-folder"_s, "x");
  const QByteArray savedTemp = qgetenv("TMPDIR");
  for (const QString& temp : {files.path(u"missing"_s), notAFolder, small.path()}) {
    if (temp == small.path() && !small.mounted()) continue;
    qputenv("TMPDIR", QFile::encodeName(temp));
    Pipe pipe;
    QByteArray expected;
    bool flushed = false;
    {
      ResultsTextWriter writer(pipe.device());
      expected = Feed(writer, {{u"a.html"_s, 3, true},
                               {Big(u"b"), RowsPastTheBound, true},
                               {Big(u"c"), RowsPastTheBound, false},
                               {Big(u"d"), RowsPastTheBound, true}});
      flushed = writer.flush();
    }
    const QByteArray got = pipe.finish(true);
    EXPECT_TRUE(flushed) << temp.toStdString();
    EXPECT_EQ(got.size(), expected.size()) << temp.toStdString();
    EXPECT_TRUE(got == expected) << temp.toStdString();
  }
  if (savedTemp.isNull()) {
    qunsetenv("TMPDIR");
  } else {
    qputenv("TMPDIR", savedTemp);
  }
}

}  // namespace
}  // namespace ferrowend::cli
