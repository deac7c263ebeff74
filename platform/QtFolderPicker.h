/*
 * Declares the Qt folder picker and the window its dialog opens over.
 */
#pragma once

#include "platform/FolderPicker.h"

#include <QPointer>
#include <QWidget>

namespace ferrowend {

// The folder picker on QFileDialog.
class QtFolderPicker : public FolderPicker {
 public:
  void setOwner(QWidget* owner) { owner_ = owner; }
  QString BrowseForFolder(const QString& prompt, const QString& startFolder) override;

 private:
  // Goes null when the owner is destroyed.
  QPointer<QWidget> owner_;
};

}  // namespace ferrowend
