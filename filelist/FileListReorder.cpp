/*
 * Drag reordering of the file list. A click keeps the held entry as a persistent index. Each move
 * with the button down exchanges that entry with the one under the pointer, then names the entry
 * to select and the one to scroll to.
 */
#include "filelist/FileListReorder.h"

namespace ferrowend {

int ScrollTarget(int position, ShownEntries shown, int count) {
  // Example, with entries 5 to 12 of 20 shown: position 5 gives 4 and position 12 gives 13, while
  // positions 1 and 20 give 0.
  if (position <= shown.first && position > 1) return position - 1;
  if (position >= shown.last && position < count) return position + 1;
  return 0;
}

QPersistentModelIndex FileListReorder::at(int position) const {
  if (position < 1 || position > list_.count()) return {};
  return QPersistentModelIndex(list_.index(position - 1, 0));
}

void FileListReorder::entryClicked(int selected) {
  dragItem_ = at(selected);
}

int FileListReorder::dragItem() const {
  return dragItem_.isValid() ? dragItem_.row() + 1 : 0;
}

ReorderStep FileListReorder::pointerMoved(int underPointer, ShownEntries shown) {
  if (!buttonDown_) return {};
  const int held = dragItem();
  // A held entry that was never clicked, was removed or was cleared reads as 0 and gives no step.
  if (underPointer < 1 || underPointer > list_.count() || held == 0) return {};
  // Equal texts are never exchanged; that covers the held entry itself.
  if (list_.entry(held) == list_.entry(underPointer)) return {};
  list_.exchange(held, underPointer);
  dragItem_ = at(underPointer);
  return {underPointer, ScrollTarget(underPointer, shown, list_.count())};
}

}  // namespace ferrowend
