#include "app/MainWindow.h"

#include "app/DroppedFiles.h"
#include "app/PaintPacer.h"
#include "app/ReportViewNotes.h"
#include "app/Twips.h"
#include "app/YieldingWork.h"
#include "filelist/AddFilesByDialog.h"
#include "filelist/DropOnFileList.h"
#include "filelist/FileListRemoval.h"
#include "filelist/FolderScan.h"
#include "help/HelpMessage.h"
#include "platform/DesignedNames.h"
#include "platform/ErrorTrap.h"
#include "platform/Failure.h"
#include "platform/Pacing.h"
#include "platform/SettingsKeys.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>

#include <cstdlib>

namespace ferrowend {
namespace {

enum class ClearResultsLine : int { ClearResults = 100 };
enum class HelpLine : int { ShowHelp = 100 };
enum class ClearFileListLine : int { ClearFileList = 100 };

}  // namespace

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), ui_(BuildMainWindowControls(*this)) {
  setFixedSize(TwipsToPixels(ClientWidthTwips), TwipsToPixels(ClientHeightTwips));
  wireControls();
  startUp();
  ui_.fileListView->setHeaderNote([this] { return FileListNote(fileList_.count()); });
  ui_.resultsTable->setHeaderNote([this] { return ResultsNote(results_.size(), results_.fileCount()); });
  ui_.termBox->setFocus();
}

void MainWindow::wireButtons(
    std::initializer_list<std::pair<QPushButton*, void (MainWindow::*)()>> handlers) {
  for (const auto& [button, handler] : handlers) {
    connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  }
}

void MainWindow::wireControls() {
  wireButtons({{ui_.addFiles, &MainWindow::addFilesClicked},
               {ui_.clearResults, &MainWindow::clearResultsClicked},
               {ui_.help, &MainWindow::helpClicked},
               {ui_.addFolder, &MainWindow::addFolderClicked},
               {ui_.startStop, &MainWindow::startStopClicked},
               {ui_.clearFileList, &MainWindow::clearFileListClicked},
               {ui_.loadSamples, &MainWindow::loadSamplesClicked},
               {ui_.addTermSet, &MainWindow::addTermSetClicked},
               {ui_.removeTermSet, &MainWindow::removeTermSetClicked},
               {ui_.clearTermSets, &MainWindow::clearTermSetsClicked},
               {ui_.loadTermSets, &MainWindow::loadTermSetsClicked}});
  wireOutputButtons();

  // Every click runs the option's handler, also on an option already selected; code selects through
  // selectOption.
  for (QRadioButton* option : {ui_.matchCase, ui_.ignoreCase, ui_.searchForThis, ui_.searchForMultiple}) {
    connect(option, &QRadioButton::clicked, this, [this, option] { optionClicked(option); });
  }
  connect(ui_.termBox, &QLineEdit::textChanged, this, [this] { termChanged(); });
  // Keyboard: Enter in the term box searches for its term; Escape presses "Start Searching" only as "Stop
  // Searching".
  connect(ui_.termBox, &QLineEdit::returnPressed, this, [this] { termEntered(); });
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
    if (searchControls_.startCaption() == QString::fromUtf16(StopSearchingCaption)) ui_.startStop->click();
  });

  setMouseTracking(true);
  for (QWidget* watched : {static_cast<QWidget*>(ui_.searchOptionsFrame),
                           static_cast<QWidget*>(ui_.caseOptionsFrame), ui_.resultsTable->viewport()}) {
    watched->setMouseTracking(true);
    watched->installEventFilter(this);
  }
  for (QPushButton* button : ui_.buttons()) {
    button->setMouseTracking(true);
    button->installEventFilter(this);
  }
  ui_.termSetBox->installEventFilter(this);
  ui_.fileListView->installEventFilter(this);
  ui_.fileListView->viewport()->installEventFilter(this);
  ui_.fileListView->viewport()->setMouseTracking(true);  // moves without a button reset the pointer too
  ui_.fileListView->viewport()->setAcceptDrops(true);
  connect(ui_.fileListView, &QAbstractItemView::pressed, this, [this] { fileListEntryPressed(); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
      if (watched == ui_.fileListView->viewport()) {
        const auto* move = static_cast<QMouseEvent*>(event);
        fileListPointerMoved(move->position().toPoint());
        // With a button held the list would move its selection and scroll by its own rules.
        return move->buttons() != Qt::NoButton;
      }
      if (!movedOverChild(watched, static_cast<QMouseEvent*>(event))) pointerMovedOver(watched);
      break;
    case QEvent::MouseButtonPress:
      if (watched == ui_.fileListView->viewport()) fileListButtonDown();
      break;
    case QEvent::MouseButtonRelease:
      if (watched == ui_.fileListView->viewport()) fileListButtonUp();
      break;
    case QEvent::FocusIn:
      if (watched == ui_.termSetBox) termSetBoxFocused();
      break;
    case QEvent::KeyPress:
      if (watched == ui_.fileListView && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        fileListKeyDown(DeleteKeyCode);
        return true;
      }
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
      if (watched == ui_.fileListView->viewport()) {
        fileListDragOver(static_cast<QDragMoveEvent*>(event));
        return true;
      }
      break;
    case QEvent::Drop:
      if (watched == ui_.fileListView->viewport()) {
        fileListDropped(static_cast<QDropEvent*>(event));
        return true;
      }
      break;
    case QEvent::MouseButtonDblClick:
      if (watched == ui_.fileListView->viewport()) {
        fileListDoubleClicked();
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!movedOverChild(this, event)) pointerMovedOver(this);
  QWidget::mouseMoveEvent(event);
}

// A move that a control ignored travels on to its frame and the window; only the control answers it.
bool MainWindow::movedOverChild(QObject* watched, const QMouseEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && !qobject_cast<QPushButton*>(widget) &&
         widget->childAt(event->position().toPoint()) != nullptr;
}

void MainWindow::pointerMovedOver(QObject* watched) {
  if (watched == ui_.startStop) {
    setPointer(Pointer::Hand);  // the stop button shows the hand even while busy
    return;
  }
  if (pointer_ == Pointer::Busy) return;
  const bool overButton = qobject_cast<QPushButton*>(watched) != nullptr;
  setPointer(overButton ? Pointer::Hand : Pointer::Default);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // Closing ends the program at once, also in the middle of a run or a scan; every setting is stored
  // the moment it changes, so nothing is lost.
  if (yieldingWork_ > 0) std::_Exit(EXIT_SUCCESS);
}

void MainWindow::addFilesClicked() {
  AddFilesByDialog({services_.dialog, fileList_, services_.messages, services_.errors});
}

void MainWindow::clearResultsClicked() {
  ErrorTrap trap(WindowLocation(designed::ClearResults), services_.errors);
  trap.line(ClearResultsLine::ClearResults, [&] { resultRows_.clear(); });
}

void MainWindow::helpClicked() {
  ErrorTrap trap(WindowLocation(designed::Help), services_.errors);
  trap.line(HelpLine::ShowHelp, [&] { ShowHelpMessage(services_.messages); });
}

void MainWindow::addFolderClicked() {
  const YieldingWork work(yieldingWork_);
  AddAllHtmlFilesInFolder(folderScanServices());
}

void MainWindow::startStopClicked() {
  const YieldingWork work(yieldingWork_);
  {
    // The run yields before every file; painting each of thousands of small files would be most of its
    // time. Each frame shows every row committed so far.
    const PaintPacer pacer(*this, services_.runFrameMs, [this] { resultRows_.flush(); });
    startStop_.startStopClicked();
  }
  resultRows_.finishRun();
}

// The run sets its pointer for every file; asking the window system for the cursor it already shows
// cost more than searching a small page.
void MainWindow::setPointer(Pointer pointer) {
  if (pointer == pointer_) return;
  pointer_ = pointer;
  switch (pointer) {
    case Pointer::Default:
      unsetCursor();
      break;
    case Pointer::Busy:
      setCursor(Qt::WaitCursor);
      break;
    case Pointer::Hand:
      setCursor(handPointer_);
      break;
  }
}

void MainWindow::clearFileListClicked() {
  ErrorTrap trap(WindowLocation(designed::ClearFileList), services_.errors);
  trap.line(ClearFileListLine::ClearFileList, [&] { ClearFileList(fileList_, pointer_); });
}

TermSetServices MainWindow::termSetServices() {
  return {termSets_,
          services_.prompts,
          services_.messages,
          services_.errors,
          services_.dialog,
          services_.settings,
          [this](Pointer pointer) { setPointer(pointer); }};
}

FolderScanServices MainWindow::folderScanServices() {
  return {services_.fileSystem, services_.folderPicker, services_.settings, services_.errors, fileList_,
          // A scan yields several times per folder; serving the window every 10 ms is enough.
          ServeAtMostEvery(std::chrono::milliseconds(10), [] { QCoreApplication::processEvents(); }),
          [this](Pointer pointer) { setPointer(pointer); }};
}

int MainWindow::selectedFilePosition() const {
  const QModelIndexList selected = ui_.fileListView->selectionModel()->selectedRows();
  return selected.isEmpty() ? 0 : selected.first().row() + 1;
}

void MainWindow::fileListKeyDown(int keyCode) {
  if (keyCode != DeleteKeyCode) return;
  RemoveSelectedEntry(fileList_, selectedFilePosition(), pointer_);
}

void MainWindow::fileListDoubleClicked() {
  RemoveSelectedEntry(fileList_, selectedFilePosition(), pointer_);
}

void MainWindow::fileListDragOver(QDragMoveEvent* event) {
  if (DroppedFilePaths(*event->mimeData()).isEmpty()) {
    event->ignore();  // the pointer shows that nothing can be dropped
  } else {
    event->acceptProposedAction();
  }
}

// The drop does not mark the window busy; the folder scans inside it serve the window as they go.
void MainWindow::fileListDropped(QDropEvent* event) {
  const QStringList paths = DroppedFilePaths(*event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  AddGivenPaths(paths);
}

void MainWindow::AddGivenPaths(const QStringList& paths) {
  const YieldingWork work(yieldingWork_);
  DropOnFileList(paths, folderScanServices().folderServices(), fileList_);
}

void MainWindow::termChanged() {
  try {
    services_.settings.write(QString::fromUtf16(keys::Term), ui_.termBox->text());
  } catch (const Failure&) {
    // The term box has no trap: a store that cannot be written leaves the term unsaved, silently.
  }
  selectOption(ui_.searchForThis);
}

// The term box's Enter searches for the term it shows, so it selects "Search for this:" as typing there
// does; during a run it stops the run, as the button does.
void MainWindow::termEntered() {
  if (searchControls_.startCaption() != QString::fromUtf16(StopSearchingCaption))
    selectOption(ui_.searchForThis);
  ui_.startStop->click();
}

void MainWindow::termSetBoxFocused() {
  selectOption(ui_.searchForMultiple);
}

// Selecting by code acts as a click, but only on an option that was not selected.
void MainWindow::selectOption(QRadioButton* option) {
  if (option->isChecked()) return;
  option->setChecked(true);
  optionClicked(option);
}

void MainWindow::optionClicked(const QRadioButton* option) {
  if (option == ui_.matchCase || option == ui_.ignoreCase) {
    writeOptionPair(keys::MatchCase, ui_.matchCase, keys::IgnoreCase, ui_.ignoreCase);
  } else {
    writeOptionPair(keys::SearchForThis, ui_.searchForThis, keys::SearchForMultiple, ui_.searchForMultiple);
  }
}

void MainWindow::writeOptionPair(const char16_t* firstKey, QRadioButton* first, const char16_t* secondKey,
                                 QRadioButton* second) {
  try {
    services_.settings.write(QString::fromUtf16(firstKey), TruthText(first->isChecked()));
    services_.settings.write(QString::fromUtf16(secondKey), TruthText(second->isChecked()));
  } catch (const Failure&) {
    // The option handlers have no trap either.
  }
}

}  // namespace ferrowend
