#include "app/MainWindow.h"

#include "platform/CursorFile.h"
#include "platform/Failure.h"

#include <QFileInfo>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;

// The drag pointer beside the program, or the toolkit's move pointer when that file is missing or broken.
QCursor DragPointer(const QString& programFolder) {
  const QString file = programFolder + u"/drag.ico"_s;
  if (QFileInfo(file).isFile()) {
    try {
      return LoadCursorFile(file);
    } catch (const Failure&) {
    }
  }
  return QCursor(Qt::DragMoveCursor);
}

ShownEntries shownEntries(const ReportView& list, int count) {
  if (count == 0) return {};
  const int first = list.firstRow() + 1;
  return {first, qMin(count, first + list.wholeRowsShown() - 1)};
}

}  // namespace

void MainWindow::fileListButtonDown() {
  reorder_.buttonDown();
}

// Runs after the list selected the entry pressed on.
void MainWindow::fileListEntryPressed() {
  ui_.fileListView->setCursor(DragPointer(services_.programFolder));
  reorder_.entryClicked(selectedFilePosition());
}

void MainWindow::fileListPointerMoved(const QPoint& at) {
  if (pointer_ != Pointer::Busy) setPointer(Pointer::Default);
  ReportView* list = ui_.fileListView;
  // Only an entry in sight is under the pointer; rows scrolled away above or below are not.
  const QModelIndex under = list->viewport()->rect().contains(at) ? list->indexAt(at) : QModelIndex();
  const ReorderStep step =
      reorder_.pointerMoved(under.isValid() ? under.row() + 1 : 0, shownEntries(*list, fileList_.count()));
  if (step.select != 0) list->setCurrentIndex(fileList_.index(step.select - 1, 0));
  if (step.scrollTo != 0) list->scrollTo(fileList_.index(step.scrollTo - 1, 0));
}

// The list shows the window's pointer again.
void MainWindow::fileListButtonUp() {
  reorder_.buttonUp();
  ui_.fileListView->unsetCursor();
}

}  // namespace ferrowend
