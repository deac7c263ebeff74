#include "platform/QtCommonDialog.h"

#include "platform/Failure.h"

#include <QFileDialog>
#include <QFileInfo>

namespace ferrowend {

// Qt shows each filter's text whole and takes its patterns from the last parentheses. The designed
// descriptions already end with their patterns ("Text Files (*.txt)"); those are shown as they are.
QString QtFilterFromPairs(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    const QString& patterns = parts[i + 1];
    const QString shownPatterns = u'(' + patterns + u')';
    if (description.endsWith(shownPatterns)) {
      description.chop(shownPatterns.size());
      while (description.endsWith(u' ')) description.chop(1);
    }
    filters << description + u" (" + QString(patterns).replace(u';', u' ') + u')';
  }
  return filters.join(QStringLiteral(";;"));
}

QString DialogFileName(const QStringList& chosen) {
  QString result;
  if (chosen.size() == 1) {
    result = chosen.first();
  } else if (chosen.size() > 1) {
    result = QFileInfo(chosen.first()).absolutePath();
    for (const QString& path : chosen) result += QChar(0) + QFileInfo(path).fileName();
  }
  if (result.size() > CommonDialog::ResultCapacity) {
    throw Failure(QStringLiteral("The FileName buffer is too small to store the selected file name(s)."),
                  CommonDialog::BufferTooSmallNumber);
  }
  return result;
}

void QtCommonDialog::ShowOpen() {
  const QString filter = QtFilterFromPairs(Filter);
  const QStringList chosen =
      (Flags & AllowMultipleSelection)
          ? QFileDialog::getOpenFileNames(owner_, DialogTitle, QString(), filter)
          : QStringList{QFileDialog::getOpenFileName(owner_, DialogTitle, QString(), filter)};
  if (chosen.isEmpty() || chosen.first().isEmpty()) return;  // cancelled: FileName stays as set
  FileName = DialogFileName(chosen);
}

void QtCommonDialog::ShowSave() {
  const QString chosen = QFileDialog::getSaveFileName(
      owner_, DialogTitle, FileName, QtFilterFromPairs(Filter), nullptr, QFileDialog::DontConfirmOverwrite);
  if (!chosen.isEmpty()) FileName = chosen;
}

}  // namespace ferrowend
