#pragma once

#include "filelist/FileListModel.h"

#include <QPersistentModelIndex>

namespace ferrowend {

// The entries the list shows wholly, as positions; both 0 for an empty list.
struct ShownEntries {
  int first = 0;
  int last = 0;
};

// What the list does after a move: select an entry and scroll until another one shows (0: neither).
struct ReorderStep {
  int select = 0;
  int scrollTo = 0;

  bool operator==(const ReorderStep&) const = default;
};

// The entry to scroll into view after the dragged entry reached `position`, the row the pointer is level
// with: the one before while the pointer is over the first shown entry or above it, the one after while
// over the last shown entry or below it; 0 for none. Counted from the list, wherever the window stands.
int ScrollTarget(int position, ShownEntries shown, int count);

// Reordering the file list by pressing on an entry and moving with the button held: the held entry
// exchanges places with each entry the pointer comes over. The held entry is remembered by identity, so
// it follows removals above it and is forgotten when it is removed or the list is cleared.
class FileListReorder {
 public:
  explicit FileListReorder(FileListModel& list) : list_(list) {}

  void buttonDown() { buttonDown_ = true; }
  void buttonUp() { buttonDown_ = false; }
  // An entry was clicked; `selected` is the list's selected position afterwards (0 for none).
  void entryClicked(int selected);
  // A move; `underPointer` is the position of the entry under the pointer, 0 over none.
  ReorderStep pointerMoved(int underPointer, ShownEntries shown);

  bool buttonIsDown() const { return buttonDown_; }
  // The held entry's position, 0 when none is held or it has left the list. Kept across releases.
  int dragItem() const;

 private:
  QPersistentModelIndex at(int position) const;

  FileListModel& list_;
  bool buttonDown_ = false;
  QPersistentModelIndex dragItem_;
};

}  // namespace ferrowend
