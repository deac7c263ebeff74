#include "TempFiles.h"
#include "fakes/FakeOutputs.h"
#include "output/SheetLayout.h"
#include "platform/DesktopSpreadsheet.h"
#include "platform/Failure.h"
#include "platform/XlsxWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utime.h>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::FakeTable;
using testing::TempFiles;

// openpyxl leaves a cell's _xHHHH_ escapes as they are; this decodes them as spreadsheet applications do,
// in one pass from the left, hex digits of either case.
const char DecodeCell[] = R"(
import re
text = lambda c: re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), c)
)";

// Every sheet of the workbook as openpyxl reads it: its cells row by row, the vertical alignments of its
// cells of several lines and its column widths.
const char ReadWorkbook[] = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = []
for sheet in book.worksheets:
    rows = [[("" if c is None else text(c)) for c in row] for row in sheet.iter_rows(values_only=True)]
    types = sorted({type(c).__name__ for row in sheet.iter_rows(values_only=True) for c in row if c is not None})
    widths = [sheet.column_dimensions[l].width for l in ("A", "B")]
    aligned = sorted({c.alignment.vertical or "bottom" for row in sheet.iter_rows() for c in row
                      if c.value is not None and "\n" in c.value})
    out.append({"rows": rows, "types": types, "widths": widths, "aligned": aligned})
print(json.dumps(out))
)";

// The first sheet's cells, each as the hex of its UTF-16 units: lone surrogates and NUL survive the trip.
const char ReadUnits[] = R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for row in sheet.iter_rows(values_only=True):
    print(" ".join(("" if c is None else text(c)).encode("utf-16-le", "surrogatepass").hex() for c in row))
)";

// What the script prints, run by Debian's python3 first: the one that python3-openpyxl installs into.
// Nothing when no python3 has openpyxl.
std::optional<QByteArray> RunReader(const char* script, const QString& path) {
  for (const QString& python : {QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s}),
                                QStandardPaths::findExecutable(u"python3"_s)}) {
    if (python.isEmpty()) continue;
    QProcess reader;
    reader.start(python, {u"-c"_s, QString::fromUtf8(DecodeCell) + QString::fromUtf8(script), path});
    reader.waitForFinished(60000);
    const QByteArray errors = reader.readAllStandardError();
    if (reader.exitCode() == 0) return reader.readAllStandardOutput();
    if (!errors.contains("No module named 'openpyxl'")) {
      ADD_FAILURE() << "the reader failed: " << errors.toStdString();
      return QByteArray();
    }
  }
  return std::nullopt;
}

std::optional<QJsonArray> ReadBack(const QString& path) {
  const std::optional<QByteArray> json = RunReader(ReadWorkbook, path);
  if (!json) return std::nullopt;
  return QJsonDocument::fromJson(*json).array();
}

// Rows printed one a line, each cell as the hex of its UTF-16 units.
std::vector<QStringList> HexRows(const QByteArray& lines) {
  std::vector<QStringList> rows;
  for (const QByteArray& line : lines.split('\n')) {
    if (line.isEmpty()) continue;
    QStringList row;
    for (const QByteArray& hex : line.split(' ')) {
      const QByteArray units = QByteArray::fromHex(hex);
      row << QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()), units.size() / 2);
    }
    rows.push_back(row);
  }
  return rows;
}

std::optional<std::vector<QStringList>> ReadBackCells(const QString& path) {
  const std::optional<QByteArray> lines = RunReader(ReadUnits, path);
  if (!lines) return std::nullopt;
  return HexRows(*lines);
}

std::string Json(const QJsonValue& value) {
  return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).toStdString();
}

QJsonArray Row(std::initializer_list<QString> cells) {
  QJsonArray row;
  for (const QString& cell : cells) row.append(cell);
  return row;
}

TEST(XlsxWorkbook, ARealReaderFindsEveryCellAsTextAndTheWidthsInOrder) {
  TempFiles files;
  FakeTable table;
  table.rows = {{{u"/site/a=b.htm"_s, u"=SUM(A1:A2)"_s}},
                {{u"/site/a-much-longer-folder/page.htm"_s, u"tab\there, line\r\nbreak"_s}},
                {{u"/caf\u00e9 \u4e2d.htm"_s, u"0042"_s}},
                {{u""_s, u"moved left"_s}},
                {{u"/d.htm"_s, u"x"_s}}};
  const QString path = files.path(u"book.xlsx"_s);
  {
    XlsxWorkbook workbook(path, files.root());
    FillSheets(table, PlanSheets(table, 4, [] {}), workbook, [] {});
    workbook.close();
  }
  const std::optional<QJsonArray> sheets = ReadBack(path);
  if (!sheets) GTEST_SKIP() << "python3 with openpyxl is not installed";
  ASSERT_EQ(sheets->size(), 2);
  const QJsonObject first = sheets->at(0).toObject();
  EXPECT_EQ(Json(first[u"rows"_s]),
            Json(QJsonArray({Row({u"File"_s, u"Value"_s}), Row({u"/site/a=b.htm"_s, u"SUM(A1:A2)"_s}),
                             Row({u"/site/a-much-longer-folder/page.htm"_s, u"tab\there, line\r\nbreak"_s}),
                             Row({u"/caf\u00e9 \u4e2d.htm"_s, u"0042"_s})})));
  EXPECT_EQ(Json(first[u"types"_s]), R"(["str"])");
  // A value holding a line break shows its first line in the sheet, not only the trailing "...".
  EXPECT_EQ(Json(first[u"aligned"_s]), R"(["top"])");
  const QJsonArray widths = first[u"widths"_s].toArray();
  EXPECT_GT(widths[0].toDouble(), widths[1].toDouble());
  const QJsonObject second = sheets->at(1).toObject();
  EXPECT_EQ(Json(second[u"rows"_s]),
            Json(QJsonArray(
                {Row({u"File"_s, u"Value"_s}), Row({u"moved left"_s, u""_s}), Row({u"/d.htm"_s, u"x"_s})})));
  const QJsonArray secondWidths = second[u"widths"_s].toArray();
  EXPECT_GT(secondWidths[0].toDouble(), secondWidths[1].toDouble());
}

// Values that XML cannot hold or that look like the format's own escapes, each with the text a reader must
// get back (the designed "=" removal included).
struct HostileValue {
  QString value;
  QString read;
};

std::vector<HostileValue> HostileValues() {
  const QString nul(QChar(0));
  return {
      {u"before \uFFFE after"_s, u"before \uFFFE after"_s},
      {u"\uFFFF"_s, u"\uFFFF"_s},
      {u"cut"_s + nul + u"here"_s, u"cut"_s + nul + u"here"_s},
      {u"lone "_s + QChar(0xD800) + u" and "_s + QChar(0xDC00),
       u"lone "_s + QChar(0xD800) + u" and "_s + QChar(0xDC00)},
      {u"pair \U0001F600"_s, u"pair \U0001F600"_s},
      {u"line_x000D_break"_s, u"line_x000D_break"_s},
      {u"under_x005F_score _x005f_x0041_"_s, u"under_x005F_score _x005f_x0041_"_s},
      {u"_x0041"_s + nul, u"_x0041"_s + nul},
      {u"_x0041\u0001 \u0002\u001F\t\r\n"_s, u"_x0041\u0001 \u0002\u001F\t\r\n"_s},
      {u"a=_x003D_ <b>&amp;"_s, u"a_x003D_ <b>&amp;"_s},
      {u"_X0041_ _x004G_"_s, u"_X0041_ _x004G_"_s},
  };
}

// The table of hostile values, one a row after a plain first row, and the path of its workbook.
QString WriteHostileWorkbook(const TempFiles& files, FakeTable& table) {
  table.rows = {{{u"/first.htm"_s, u"plain"_s}}};
  int n = 0;
  for (const HostileValue& hostile : HostileValues())
    table.rows.push_back({{u"/page%1.htm"_s.arg(++n), hostile.value}});
  table.rows.push_back({{u"/last.htm"_s, u"after them all"_s}});
  const QString path = files.path(u"hostile.xlsx"_s);
  XlsxWorkbook workbook(path, files.root());
  FillSheets(table, PlanSheets(table, SheetRowLimit, [] {}), workbook, [] {});
  workbook.close();
  return path;
}

std::vector<QStringList> ExpectedHostileRows() {
  std::vector<QStringList> rows = {{u"File"_s, u"Value"_s}, {u"/first.htm"_s, u"plain"_s}};
  int n = 0;
  for (const HostileValue& hostile : HostileValues())
    rows.push_back({u"/page%1.htm"_s.arg(++n), hostile.read});
  rows.push_back({u"/last.htm"_s, u"after them all"_s});
  return rows;
}

std::string Units(const QString& text) {
  return text.toUtf8().toStdString() + " [" +
         QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2).toHex(' ').toStdString() +
         "]";
}

TEST(XlsxWorkbook, AReaderGetsBackEveryValueThatXmlCannotHoldOrThatLooksLikeAnEscape) {
  TempFiles files;
  FakeTable table;
  const QString path = WriteHostileWorkbook(files, table);
  const std::optional<std::vector<QStringList>> rows = ReadBackCells(path);
  if (!rows) GTEST_SKIP() << "python3 with openpyxl is not installed";
  const std::vector<QStringList> expected = ExpectedHostileRows();
  ASSERT_EQ(rows->size(), expected.size());
  for (std::size_t r = 0; r < expected.size(); ++r) {
    ASSERT_EQ(rows->at(r).size(), 2) << "row " << r;
    EXPECT_EQ(Units(rows->at(r).at(0)), Units(expected[r].at(0))) << "row " << r;
    EXPECT_EQ(Units(rows->at(r).at(1)), Units(expected[r].at(1))) << "row " << r;
  }
}

// LibreOffice's rows as CSV (UTF-8), read by Python's csv module: one line per row, cells as UTF-16 hex.
const char ReadCsv[] = R"(
import csv, sys
with open(sys.argv[1], encoding="utf-8", newline="") as f:
    for row in csv.reader(f):
        print(" ".join(c.encode("utf-16-le", "surrogatepass").hex() for c in row))
)";

TEST(XlsxWorkbook, LibreOfficeKeepsEveryRowOfHostileValuesAndReadsThePrintableOnesExactly) {
  const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: its reading is not checked";
  TempFiles files;
  FakeTable table;
  const QString path = WriteHostileWorkbook(files, table);
  QProcess convert;
  convert.start(soffice, {u"-env:UserInstallation=file://"_s + files.path(u"profile"_s), u"--headless"_s,
                          u"--convert-to"_s, u"csv:Text - txt - csv (StarCalc):44,34,76,1"_s, u"--outdir"_s,
                          files.path(u"csv"_s), path});
  ASSERT_TRUE(convert.waitForFinished(120000));
  const std::optional<QByteArray> lines = RunReader(ReadCsv, files.path(u"csv/hostile.csv"_s));
  ASSERT_TRUE(lines.has_value());
  const std::vector<QStringList> rows = HexRows(*lines);
  const std::vector<QStringList> expected = ExpectedHostileRows();
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t r = 0; r < expected.size(); ++r) {
    EXPECT_EQ(rows[r].value(0), expected[r].at(0)) << "row " << r;
    // A CSV file cannot carry NUL, controls or lone surrogates as they are: only the other values compare.
    const QString& value = expected[r].at(1);
    const bool printable = std::none_of(value.begin(), value.end(),
                                        [](QChar c) { return c.unicode() < 0x20 || c.isSurrogate(); });
    if (printable) {
      EXPECT_EQ(Units(rows[r].value(1)), Units(value)) << "row " << r;
    }
  }
}

int OpenDescriptors() {
  return static_cast<int>(QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// Files of this process may not grow past `bytes` while it lives: a write past it fails with EFBIG, as a
// full disk fails one with ENOSPC, without needing a file system to fill.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_);
    const rlimit limit{bytes, old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*signal_)(int);
};

void FillRows(Workbook& workbook, int rows) {
  workbook.addSheet({});
  for (int row = 0; row < rows; ++row) {
    workbook.writeText(row, 0, u"/site/page%1.htm"_s.arg(row));
    workbook.writeText(row, 1, u"...a snippet %1 of text around the match..."_s.arg(row * 7919));
  }
}

// Three workbooks of `rows` rows in `folder` that cannot be written: each fails with the system's `cause`
// and leaves neither a descriptor nor a file behind; a small one written afterwards is whole.
void ExpectFailedWorkbooksLeaveNothing(const QString& folder, int rows, int cause) {
  const int before = OpenDescriptors();
  for (int attempt = 0; attempt < 3; ++attempt) {
    const QString path = folder + u"/full%1.xlsx"_s.arg(attempt);
    XlsxWorkbook workbook(path, folder);
    FillRows(workbook, rows);
    try {
      workbook.close();
      ADD_FAILURE() << rows << " rows: a workbook that cannot fit was written";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.description().toStdString(), std::strerror(cause)) << rows << " rows";
    }
    EXPECT_EQ(OpenDescriptors(), before) << rows << " rows, attempt " << attempt;
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList())
      << rows << " rows";
  const QString path = folder + u"/fits.xlsx"_s;
  XlsxWorkbook workbook(path, folder);
  FillRows(workbook, 2);
  workbook.close();
  EXPECT_GT(QFileInfo(path).size(), 0);
  QFile::remove(path);
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(XlsxWorkbook, AWorkbookPastTheFileSizeLimitLeavesNothingBehindAndNamesTheSystemsCause) {
  TempFiles files;
  const FileSizeLimit limit(64 * 1024);
  // The rows' own temporary file is cut short: the library does not notice.
  ExpectFailedWorkbooksLeaveNothing(files.root(), 20000, EFBIG);
}

// A file system of its own that holds only `bytes`; needs root's right to mount.
class SmallFileSystem {
 public:
  SmallFileSystem(const QString& folder, int bytes) : folder_(QFile::encodeName(folder)) {
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(bytes);
    mounted_ = mount("tmpfs", folder_.constData(), "tmpfs", 0, options.constData()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(folder_.constData(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }

 private:
  QByteArray folder_;
  bool mounted_ = false;
};

TEST(XlsxWorkbook, AWorkbookOnAFullDiskLeavesNothingBehindAndNamesTheSystemsCause) {
  TempFiles files;
  const SmallFileSystem disk(files.path(u"small"_s), 64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "a small file system cannot be mounted here (needs root)";
  // The disk fills while the library copies 250 rows' sheet (a loss it does not notice), while it zips 350
  // rows, and while it is given 20000 rows.
  for (int rows : {250, 350, 20000}) ExpectFailedWorkbooksLeaveNothing(files.path(u"small"_s), rows, ENOSPC);
}

TEST(XlsxWorkbook, AnAbandonedWorkbookLeavesNoFileOpen) {
  TempFiles files;
  const int before = OpenDescriptors();
  for (int attempt = 0; attempt < 3; ++attempt) {
    XlsxWorkbook workbook(files.path(u"abandoned.xlsx"_s), files.root());
    FillRows(workbook, 100);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(DesktopSpreadsheet, WorkbooksGoToAPrivateFolderWhereDayOldFilesAreRemoved) {
  TempFiles files;
  qputenv("XDG_RUNTIME_DIR", files.root().toUtf8());
  const QString folder = DesktopSpreadsheet::WorkbookFolder();
  EXPECT_EQ(folder, files.path(u"ferrowend"_s));
  DesktopSpreadsheet spreadsheet;
  auto first = spreadsheet.newWorkbook();
  struct stat status {};
  ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_EQ(QFileInfo(first->path()).absolutePath(), folder);

  const QString old = files.write(u"ferrowend/old.xlsx"_s, "old");
  const QString recent = files.write(u"ferrowend/recent.xlsx"_s, "recent");
  const utimbuf twoDaysAgo{time(nullptr) - 2 * 86400, time(nullptr) - 2 * 86400};
  utime(QFile::encodeName(old).constData(), &twoDaysAgo);
  auto second = spreadsheet.newWorkbook();
  EXPECT_NE(second->path(), first->path());
  EXPECT_FALSE(QFile::exists(old));
  EXPECT_TRUE(QFile::exists(recent));
  qunsetenv("XDG_RUNTIME_DIR");
}

TEST(DesktopSpreadsheet, OpensTheWorkbookAsANewUntitledCalcDocumentOrThroughXdgOpen) {
  const QStringList command = DesktopSpreadsheet::OpenCommand(u"/private/a b.xlsx"_s);
  if (command.first().endsWith(u"soffice"_s)) {
    EXPECT_EQ(command.mid(1), QStringList({u"--calc"_s, u"-n"_s, u"/private/a b.xlsx"_s}));
  } else {
    EXPECT_EQ(command, QStringList({u"xdg-open"_s, u"/private/a b.xlsx"_s}));
  }
}

TEST(DesktopSpreadsheet, TheApplicationGetsTheWorkbookReadOnlySoASaveCannotLandInTheFolderThatIsEmptied) {
  TempFiles files;
  // Whichever of the two the desktop would start, a stand-in records the mode of the file it is given.
  const QByteArray recorder = "#!/bin/sh\nfor f; do :; done\nstat -c %a \"$f\" > \"$f.mode\"\n";
  for (const QString& name : {u"soffice"_s, u"xdg-open"_s}) {
    const QString stand = files.write(u"bin/"_s + name, recorder);
    QFile::setPermissions(stand, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(files.path(u"bin"_s)) + ':' + path);
  const QString workbook = files.write(u"Results-1.xlsx"_s, "PK");
  DesktopSpreadsheet().open(workbook);
  qputenv("PATH", path);

  QFile mode(workbook + u".mode"_s);
  for (int wait = 0; wait < 1000 && mode.size() == 0; ++wait) QThread::msleep(10);
  ASSERT_TRUE(mode.open(QIODevice::ReadOnly)) << "the application was not started";
  EXPECT_EQ(mode.readAll().trimmed().toStdString(), "400");
}

}  // namespace
}  // namespace ferrowend
