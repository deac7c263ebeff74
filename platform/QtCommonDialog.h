#pragma once

#include "platform/CommonDialog.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace ferrowend {

// The file dialog on QFileDialog.
class QtCommonDialog : public CommonDialog {
 public:
  void setOwner(QWidget* owner) { owner_ = owner; }
  void ShowOpen() override;
  void ShowSave() override;

 private:
  QPointer<QWidget> owner_;
};

// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|" as Qt's filter list.
QString QtFilterFromPairs(const QString& filter);
// The designed result for the chosen paths (all in one folder): one full path, or the folder and the
// names separated by NUL characters. Throws Failure 20476 past the result capacity.
QString DialogFileName(const QStringList& chosen);

}  // namespace ferrowend
