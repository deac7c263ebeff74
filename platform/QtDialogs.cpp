/*
 * Shows plain messages under the set title, and the error report under its own title with a
 * warning icon.
 */
#include "platform/QtDialogs.h"

#include "platform/FocusReturn.h"

#include <QMessageBox>

namespace ferrowend {

QString DisplayText(const QString& text) {
  QString display = text;
  // CR LF is replaced first, so it becomes one line feed, not two; a lone CR then becomes one too.
  display.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return display;
}

void QtDialogs::showMessage(const QString& text) {
  const FocusReturn focusReturn;
  QMessageBox box(QMessageBox::NoIcon, title_, DisplayText(text), QMessageBox::Ok, owner_);
  box.exec();
}

void QtDialogs::showErrorReport(const ErrorReport& report) {
  const FocusReturn focusReturn;
  QMessageBox box(QMessageBox::Warning, QString::fromUtf16(ErrorReportTitle), DisplayText(report.text()),
                  QMessageBox::Ok, owner_);
  box.exec();
}

}  // namespace ferrowend
