#pragma once

#include "filelist/FileListModel.h"
#include "platform/Pointer.h"

namespace ferrowend {

inline constexpr int DeleteKeyCode = 46;

// Removes the selected entry (1-based, 0 for none) unless the window is busy. No question is asked.
void RemoveSelectedEntry(FileListModel& list, int selectedPosition, Pointer windowPointer);
// Empties the list unless the window is busy.
void ClearFileList(FileListModel& list, Pointer windowPointer);

}  // namespace ferrowend
