/*
 * Checks that the clipboard's HTML, built by CopyListViewToClipboard from a table of formula-,
 * number- and markup-like values, comes through LibreOffice Calc's HTML import as plain text. The
 * test writes the HTML to a temporary file, runs soffice headless to convert it to CSV with text
 * cells quoted, then splits each CSV line with CsvFields and compares the fields with the path and
 * value quoted the same way. It skips when soffice is not found.
 */
#include "TempFiles.h"
#include "fakes/FakeOutputs.h"
#include "output/ClipboardText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::FakeClipboard;
using testing::FakeTable;
using testing::TempFiles;

// The fields of one line of LibreOffice's CSV export, quotes kept: a text cell's field is quoted, a
// number's, a date's or a formula's result is not.
QStringList CsvFields(const QString& line) {
  QStringList fields;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    // Inside quotes a doubled quote is kept as both characters and not treated as a closing quote,
    // so the field keeps the same escaping quoted() builds below; for "a""b" the loop yields
    // "a""b" as one field.
    if (quoted && c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
      field += u"\"\""_s;
      ++i;
    } else if (c == u'"') {
      quoted = !quoted;
      field += c;
    } else if (c == u',' && !quoted) {
      fields << field;
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field has no comma after it, so it is added once the loop ends; an empty line gives
  // one empty field.
  return fields << field;
}

// The clipboard's HTML read by LibreOffice Calc's HTML import, the one a paste uses, and written back as
// CSV with every text cell quoted.
TEST(ClipboardHtmlInCalc, EveryCellArrivesAsTheTextItShows) {
  const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed; nothing to paste into";
  const QStringList values{u"=1+1 table"_s,    u"+1"_s,       u"-2"_s,       u"@x"_s,
                           u"0012"_s,          u"1/2"_s,      u"3.5"_s,      u"12:30"_s,
                           u"  two  spaces"_s, u"=SUM(A1)"_s, u"<b>&amp;"_s, u"'q"_s,
                           u"\u00e9\u4e2d"_s};
  FakeTable table;
  // Each first cell is the value framed by "/p/" and a trailing space, so both columns carry the
  // same awkward text.
  for (const QString& value : values) table.rows.push_back({{u"/p/" + value + u' ', value}, true});
  FakeClipboard clipboard;
  CopyListViewToClipboard(table, clipboard, [] {});
  ASSERT_TRUE(clipboard.html);

  TempFiles files;
  const QString html = files.write(u"rows.html"_s, clipboard.html());
  QProcess calc;
  calc.setWorkingDirectory(files.root());
  // A profile folder inside the temporary root gives this soffice run a user installation of its
  // own.
  calc.start(soffice, {u"-env:UserInstallation="_s + QUrl::fromLocalFile(files.path(u"profile"_s)).toString(),
                       u"--headless"_s, u"--infilter=HTML (StarCalc)"_s, u"--convert-to"_s,
                       u"csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true"_s, u"--outdir"_s,
                       files.path(u"out"_s), html});
  ASSERT_TRUE(calc.waitForFinished(120000)) << "soffice did not finish";
  QFile csv(files.path(u"out/rows.csv"_s));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << calc.readAllStandardError().toStdString();
  // SkipEmptyParts drops the empty piece after the final newline, so there should be exactly one
  // line per row.
  const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), values.size());
  for (qsizetype i = 0; i < values.size(); ++i) {
    const auto quoted = [](QString text) {
      return text.replace(u"\""_s, u"\"\""_s).prepend(u'"').append(u'"');
    };
    const QString path = u"/p/"_s + values[i] + u' ';
    EXPECT_EQ(CsvFields(lines[i]), QStringList({quoted(path), quoted(values[i])})) << lines[i].toStdString();
  }
}

}  // namespace
}  // namespace ferrowend
