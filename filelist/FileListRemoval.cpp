/*
 * Removes one entry or empties the file list; neither acts while the window shows the busy
 * pointer.
 */
#include "filelist/FileListRemoval.h"

namespace ferrowend {

void RemoveSelectedEntry(FileListModel& list, int selectedPosition, Pointer windowPointer) {
  if (windowPointer == Pointer::Busy) return;
  // Positions are 1-based, so 0 (nothing selected) and any position past the end leave the list
  // unchanged.
  if (list.count() == 0 || selectedPosition < 1 || selectedPosition > list.count()) return;
  list.remove(selectedPosition);
}

void ClearFileList(FileListModel& list, Pointer windowPointer) {
  if (windowPointer == Pointer::Busy) return;
  list.clear();
}

}  // namespace ferrowend
