#include "platform/QtCommonDialog.h"

#include "platform/Failure.h"
#include "platform/FocusReturn.h"

#include <QFileDialog>
#include <QFileInfo>

namespace ferrowend {

// Qt matches "*.*" only to names holding a dot, and with the patterns hidden it shows a filter's text
// up to its last parentheses: the description as designed, whatever it holds.
QString QtFilterFromPairs(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      pattern = pattern.trimmed();
      if (pattern == u"*.*") pattern = u'*';
    }
    filters << parts[i] + u" (" + patterns.join(u' ') + u')';
  }
  return filters.join(QStringLiteral(";;"));
}

QString DialogStartPath(const QString& lastFolder, const QString& fileName) {
  if (fileName.isEmpty()) return lastFolder;
  if (lastFolder.isEmpty() || QFileInfo(fileName).isAbsolute()) return fileName;
  return lastFolder + u'/' + fileName;
}

namespace {

// The deepest folder that holds every one of the absolute paths, by their text; empty for the root folder.
QString commonFolder(const QStringList& paths) {
  QString folder = paths.first().left(qMax(paths.first().lastIndexOf(u'/'), 0));
  for (const QString& path : paths) {
    while (!folder.isEmpty() && !path.startsWith(folder + u'/'))
      folder.truncate(qMax(folder.lastIndexOf(u'/'), 0));
  }
  return folder;
}

}  // namespace

QString DialogFileName(const QStringList& chosen) {
  QString result;
  if (chosen.size() == 1) {
    result = chosen.first();
  } else if (chosen.size() > 1) {
    // Files typed with their folders may lie in several folders: each keeps its own, as its path from
    // the folder that holds them all.
    const QString folder = commonFolder(chosen);
    result = folder.isEmpty() ? QStringLiteral("/") : folder;
    for (const QString& path : chosen) result += QChar(0) + path.mid(folder.size() + 1);
  }
  if (result.size() > CommonDialog::ResultCapacity) {
    throw Failure(QStringLiteral("The FileName buffer is too small to store the selected file name(s)."),
                  CommonDialog::BufferTooSmallNumber);
  }
  return result;
}

void QtCommonDialog::ShowOpen() {
  const FocusReturn focusReturn;
  const QString filter = QtFilterFromPairs(Filter);
  constexpr QFileDialog::Options options = QFileDialog::HideNameFilterDetails;
  const QStringList chosen =
      (Flags & AllowMultipleSelection)
          ? QFileDialog::getOpenFileNames(owner_, DialogTitle, lastFolder_, filter, nullptr, options)
          : QStringList{
                QFileDialog::getOpenFileName(owner_, DialogTitle, lastFolder_, filter, nullptr, options)};
  if (chosen.isEmpty() || chosen.first().isEmpty()) return;  // cancelled: FileName stays as set
  FileName = DialogFileName(chosen);
  lastFolder_ = QFileInfo(chosen.first()).absolutePath();
}

void QtCommonDialog::ShowSave() {
  const FocusReturn focusReturn;
  const QString chosen = QFileDialog::getSaveFileName(
      owner_, DialogTitle, DialogStartPath(lastFolder_, FileName), QtFilterFromPairs(Filter), nullptr,
      QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails);
  if (chosen.isEmpty()) return;
  FileName = chosen;
  lastFolder_ = QFileInfo(chosen).absolutePath();
}

}  // namespace ferrowend
