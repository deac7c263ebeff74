#include "platform/DesktopSpreadsheet.h"

#include "platform/Failure.h"
#include "platform/PrivateFolder.h"
#include "platform/XlsxWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cerrno>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;

bool CalcIsInstalled() {
  return !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, u"libreoffice-calc.desktop"_s)
              .isEmpty() &&
         !QStandardPaths::findExecutable(u"soffice"_s).isEmpty();
}

// The desktop's default application for workbooks, as xdg-mime names it ("" when none).
QString DefaultWorkbookApplication() {
  const QString xdgMime = QStandardPaths::findExecutable(u"xdg-mime"_s);
  if (xdgMime.isEmpty()) return {};
  QProcess query;
  query.start(xdgMime, {u"query"_s, u"default"_s, QString::fromUtf16(XlsxMimeType)});
  if (!query.waitForFinished(5000)) {
    query.kill();
    query.waitForFinished();
    return {};
  }
  return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

}  // namespace

bool DesktopSpreadsheet::isInstalled() {
  return CalcIsInstalled() || !DefaultWorkbookApplication().isEmpty();
}

QString DesktopSpreadsheet::WorkbookFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime + u"/ferrowend"_s;
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/ferrowend/workbooks"_s;
}

std::unique_ptr<Workbook> DesktopSpreadsheet::newWorkbook() {
  const QString folder = EnsurePrivateFolder(WorkbookFolder());
  // A running spreadsheet application may read a workbook late, so each is kept for a day.
  RemoveFilesOlderThan(folder, std::chrono::hours(24));
  QTemporaryFile name(folder + u"/Results-XXXXXX.xlsx"_s);
  name.setAutoRemove(false);
  if (!name.open()) throw Failure(name.errorString());
  const QString path = name.fileName();
  name.close();
  return std::make_unique<XlsxWorkbook>(path, folder);
}

QStringList DesktopSpreadsheet::OpenCommand(const QString& path) {
  if (CalcIsInstalled()) return {QStandardPaths::findExecutable(u"soffice"_s), u"--calc"_s, u"-n"_s, path};
  return {u"xdg-open"_s, path};
}

void DesktopSpreadsheet::open(const QString& path) {
  // An application that opens the workbook by its own name (not as an untitled copy, as Calc does) would
  // save the user's edits into this folder, which is emptied of day-old files: read-only, a "Save" asks
  // for another place.
  if (chmod(QFile::encodeName(path).constData(), S_IRUSR) != 0) throw Failure::fromErrno(errno);
  QStringList command = OpenCommand(path);
  const QString program = command.takeFirst();
  if (!QProcess::startDetached(program, command, u"/"_s)) {
    throw Failure(u"Cannot start "_s + program);
  }
}

}  // namespace ferrowend
