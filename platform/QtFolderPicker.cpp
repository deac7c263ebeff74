#include "platform/QtFolderPicker.h"

#include <QFileDialog>

namespace ferrowend {

QString QtFolderPicker::BrowseForFolder(const QString& prompt, const QString& startFolder) {
  return QFileDialog::getExistingDirectory(owner_, prompt, startFolder);
}

}  // namespace ferrowend
