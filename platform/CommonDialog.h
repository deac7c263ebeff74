#pragma once

#include <QString>

namespace ferrowend {

// The window's file dialog, with the contract its callers rely on: set FileName (usually empty), Flags,
// DialogTitle and Filter ("description|pattern|..."), show it, read FileName. With one file chosen it is
// the full path; with several, the folder followed by the names, all separated by NUL characters (files of
// several folders: the folder holding them all, and each file's path from it as its name).
// Cancelling leaves FileName as it was set. A selection longer than the result capacity throws Failure
// 20476.
class CommonDialog {
 public:
  static constexpr int AllowMultipleSelection = 512;
  static constexpr int OpenFlags = 2621953;  // multiple selection, explorer style, long names, read-only
  static constexpr int BufferTooSmallNumber = 20476;
  static constexpr qsizetype ResultCapacity = 1'000'000;

  virtual ~CommonDialog() = default;
  virtual void ShowOpen() = 0;
  virtual void ShowSave() = 0;

  QString FileName;
  int Flags = 0;
  QString DialogTitle;
  QString Filter;
};

}  // namespace ferrowend
