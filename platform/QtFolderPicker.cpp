/*
 * Asks for a folder with Qt's folder dialog over the owner, the prompt as its title; cancel gives
 * an empty string.
 */
#include "platform/QtFolderPicker.h"

#include "platform/FocusReturn.h"

#include <QFileDialog>

namespace ferrowend {

QString QtFolderPicker::BrowseForFolder(const QString& prompt, const QString& startFolder) {
  const FocusReturn focusReturn;
  return QFileDialog::getExistingDirectory(owner_, prompt, startFolder);
}

}  // namespace ferrowend
