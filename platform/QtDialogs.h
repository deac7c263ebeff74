#pragma once

#include "platform/ErrorReport.h"
#include "platform/MessageBoxes.h"

#include <QPointer>
#include <QWidget>

namespace ferrowend {

// Message boxes and the error report as Qt message boxes over the main window. Plain boxes carry the
// application title. It is not the application's display name: X11 would append that to every title.
class QtDialogs : public MessageBoxes, public ErrorReporter {
 public:
  void setOwner(QWidget* owner) { owner_ = owner; }
  void setTitle(const QString& title) { title_ = title; }
  void showMessage(const QString& text) override;
  void showErrorReport(const ErrorReport& report) override;

 private:
  QPointer<QWidget> owner_;
  QString title_;
};

// The program's texts end lines with CR or CR LF; a message box wants line feeds.
QString DisplayText(const QString& text);

}  // namespace ferrowend
