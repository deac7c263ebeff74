#pragma once

#include "platform/CommonDialog.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace ferrowend {

// The file dialog on QFileDialog. As a Windows dialog does, it opens in the folder of the last file
// chosen in any of its showings, for as long as the program runs.
class QtCommonDialog : public CommonDialog {
 public:
  void setOwner(QWidget* owner) { owner_ = owner; }
  void ShowOpen() override;
  void ShowSave() override;

 private:
  QPointer<QWidget> owner_;
  QString lastFolder_;
};

// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|" as Qt's filter list, for a dialog that hides the
// patterns (QFileDialog::HideNameFilterDetails): it shows each description as designed, and "*.*"
// matches every name, with or without a dot, as it does on Windows.
QString QtFilterFromPairs(const QString& filter);
// Where a dialog starts: the name given (a bare name in the last folder), or the last folder.
QString DialogStartPath(const QString& lastFolder, const QString& fileName);
// The designed result for the chosen paths: one full path, or the folder and the names separated by NUL
// characters. Files of several folders have their common folder, and each its path from there as its
// name. Throws Failure 20476 past the result capacity.
QString DialogFileName(const QStringList& chosen);

}  // namespace ferrowend
