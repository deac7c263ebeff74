#include "TempFiles.h"
#include "fakes/FakeOutputs.h"
#include "output/SheetLayout.h"
#include "platform/DesktopSpreadsheet.h"
#include "platform/XlsxWorkbook.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::FakeTable;
using testing::TempFiles;

// Every sheet of the workbook as openpyxl reads it: its cells row by row, the vertical alignments of its
// cells of several lines and its column widths. Control characters are stored as _xHHHH_ escapes, which
// spreadsheet applications decode and this reader does not.
const char ReadWorkbook[] = R"(
import json, re, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = []
for sheet in book.worksheets:
    text = lambda c: re.sub(r"_x([0-9A-F]{4})_", lambda m: chr(int(m.group(1), 16)), c)
    rows = [[("" if c is None else text(c)) for c in row] for row in sheet.iter_rows(values_only=True)]
    types = sorted({type(c).__name__ for row in sheet.iter_rows(values_only=True) for c in row if c is not None})
    widths = [sheet.column_dimensions[l].width for l in ("A", "B")]
    aligned = sorted({c.alignment.vertical or "bottom" for row in sheet.iter_rows() for c in row
                      if c.value is not None and "\n" in c.value})
    out.append({"rows": rows, "types": types, "widths": widths, "aligned": aligned})
print(json.dumps(out))
)";

// Debian's python3 first: the one that python3-openpyxl installs into.
std::optional<QJsonArray> ReadBack(const QString& path) {
  for (const QString& python : {QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s}),
                                QStandardPaths::findExecutable(u"python3"_s)}) {
    if (python.isEmpty()) continue;
    QProcess reader;
    reader.start(python, {u"-c"_s, QString::fromUtf8(ReadWorkbook), path});
    reader.waitForFinished(60000);
    const QByteArray errors = reader.readAllStandardError();
    if (reader.exitCode() == 0) return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    if (!errors.contains("No module named 'openpyxl'")) {
      ADD_FAILURE() << "the reader failed: " << errors.toStdString();
      return QJsonArray();
    }
  }
  return std::nullopt;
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

}  // namespace
}  // namespace ferrowend
