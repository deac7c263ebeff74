#pragma once

#include <QString>

namespace ferrowend {

// The folder picker of "Add All HTML File(s) In Folder".
class FolderPicker {
 public:
  virtual ~FolderPicker() = default;
  // Opens on the start folder; the chosen folder ("/" for the root, any other without a trailing "/"),
  // or "" when the user cancels.
  virtual QString BrowseForFolder(const QString& prompt, const QString& startFolder) = 0;
};

}  // namespace ferrowend
