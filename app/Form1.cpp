#include "app/Form1.h"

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

enum class PushButton2_ClickLine : int { ClearResults = 100 };
enum class PushButton5_ClickLine : int { ShowHelp = 100 };
enum class PushButton9_ClickLine : int { ClearFileList = 100 };

}  // namespace

Form1::Form1(Form1Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), ui_(BuildForm1Controls(*this)) {
  setFixedSize(TwipsToPixels(ClientWidthTwips), TwipsToPixels(ClientHeightTwips));
  wireControls();
  Form_Load();
  ui_.ListView1->setHeaderNote([this] { return FileListNote(fileList_.count()); });
  ui_.ListView2->setHeaderNote([this] { return ResultsNote(results_.size(), results_.fileCount()); });
  ui_.Text1->setFocus();
}

void Form1::wireButtons(std::initializer_list<std::pair<int, void (Form1::*)()>> handlers) {
  for (const auto& [number, handler] : handlers) {
    connect(ui_.button(number), &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  }
}

void Form1::wireControls() {
  wireButtons({{1, &Form1::PushButton1_Click},
               {2, &Form1::PushButton2_Click},
               {5, &Form1::PushButton5_Click},
               {6, &Form1::PushButton6_Click},
               {7, &Form1::PushButton7_Click},
               {9, &Form1::PushButton9_Click},
               {10, &Form1::PushButton10_Click},
               {12, &Form1::PushButton12_Click},
               {14, &Form1::PushButton14_Click},
               {15, &Form1::PushButton15_Click},
               {16, &Form1::PushButton16_Click}});
  wireOutputButtons();

  // Every click runs the option's handler, also on an option already selected; code selects through
  // selectOption.
  for (QRadioButton* option : {ui_.Option1, ui_.Option2, ui_.Option3, ui_.Option4}) {
    connect(option, &QRadioButton::clicked, this, [this, option] { optionClicked(option); });
  }
  connect(ui_.Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
  // Keyboard: Enter in the term box searches for its term; Escape presses "Start Searching" only as "Stop
  // Searching".
  connect(ui_.Text1, &QLineEdit::returnPressed, this, [this] { Text1_ReturnPressed(); });
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
    if (searchControls_.startCaption() == QString::fromUtf16(StopSearchingCaption)) ui_.button(7)->click();
  });

  setMouseTracking(true);
  for (QWidget* watched :
       {static_cast<QWidget*>(ui_.Frame1), static_cast<QWidget*>(ui_.Frame2), ui_.ListView2->viewport()}) {
    watched->setMouseTracking(true);
    watched->installEventFilter(this);
  }
  for (QPushButton* button : ui_.pushButtons) {
    if (!button) continue;
    button->setMouseTracking(true);
    button->installEventFilter(this);
  }
  ui_.Combo1->installEventFilter(this);
  ui_.ListView1->installEventFilter(this);
  ui_.ListView1->viewport()->installEventFilter(this);
  ui_.ListView1->viewport()->setMouseTracking(true);  // moves without a button reset the pointer too
  ui_.ListView1->viewport()->setAcceptDrops(true);
  connect(ui_.ListView1, &QAbstractItemView::pressed, this, [this] { ListView1_ItemClick(); });
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
      if (watched == ui_.ListView1->viewport()) {
        const auto* move = static_cast<QMouseEvent*>(event);
        ListView1_MouseMove(move->position().toPoint());
        // With a button held the list would move its selection and scroll by its own rules.
        return move->buttons() != Qt::NoButton;
      }
      if (!movedOverChild(watched, static_cast<QMouseEvent*>(event))) pointerMovedOver(watched);
      break;
    case QEvent::MouseButtonPress:
      if (watched == ui_.ListView1->viewport()) ListView1_MouseDown();
      break;
    case QEvent::MouseButtonRelease:
      if (watched == ui_.ListView1->viewport()) ListView1_MouseUp();
      break;
    case QEvent::FocusIn:
      if (watched == ui_.Combo1) Combo1_GotFocus();
      break;
    case QEvent::KeyPress:
      if (watched == ui_.ListView1 && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        ListView1_KeyDown(DeleteKeyCode);
        return true;
      }
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
      if (watched == ui_.ListView1->viewport()) {
        ListView1_OLEDragOver(static_cast<QDragMoveEvent*>(event));
        return true;
      }
      break;
    case QEvent::Drop:
      if (watched == ui_.ListView1->viewport()) {
        ListView1_OLEDragDrop(static_cast<QDropEvent*>(event));
        return true;
      }
      break;
    case QEvent::MouseButtonDblClick:
      if (watched == ui_.ListView1->viewport()) {
        ListView1_DblClick();
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
  if (!movedOverChild(this, event)) pointerMovedOver(this);
  QWidget::mouseMoveEvent(event);
}

// A move that a control ignored travels on to its frame and the window; only the control answers it.
bool Form1::movedOverChild(QObject* watched, const QMouseEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && !qobject_cast<QPushButton*>(widget) &&
         widget->childAt(event->position().toPoint()) != nullptr;
}

void Form1::pointerMovedOver(QObject* watched) {
  if (watched == ui_.button(7)) {
    setPointer(Pointer::Hand);  // the stop button shows the hand even while busy
    return;
  }
  if (pointer_ == Pointer::Busy) return;
  const bool overButton = qobject_cast<QPushButton*>(watched) != nullptr;
  setPointer(overButton ? Pointer::Hand : Pointer::Default);
}

void Form1::closeEvent(QCloseEvent* event) {
  event->accept();
  // Closing ends the program at once, also in the middle of a run or a scan; every setting is stored
  // the moment it changes, so nothing is lost.
  if (yieldingWork_ > 0) std::_Exit(EXIT_SUCCESS);
}

void Form1::PushButton1_Click() {
  AddFilesByDialog({services_.dialog, fileList_, services_.messages, services_.errors});
}

void Form1::PushButton2_Click() {
  ErrorTrap trap(FormLocation("PushButton2_Click"), services_.errors);
  trap.line(PushButton2_ClickLine::ClearResults, [&] { resultRows_.clear(); });
}

void Form1::PushButton5_Click() {
  ErrorTrap trap(FormLocation("PushButton5_Click"), services_.errors);
  trap.line(PushButton5_ClickLine::ShowHelp, [&] { ShowHelpMessage(services_.messages); });
}

void Form1::PushButton6_Click() {
  const YieldingWork work(yieldingWork_);
  AddAllHtmlFilesInFolder(folderScanServices());
}

void Form1::PushButton7_Click() {
  const YieldingWork work(yieldingWork_);
  {
    // The run yields before every file; painting each of thousands of small files would be most of its
    // time. Each frame shows every row committed so far.
    const PaintPacer pacer(*this, services_.runFrameMs, [this] { resultRows_.flush(); });
    startStop_.PushButton7_Click();
  }
  resultRows_.finishRun();
}

// The run sets its pointer for every file; asking the window system for the cursor it already shows
// cost more than searching a small page.
void Form1::setPointer(Pointer pointer) {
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

void Form1::PushButton9_Click() {
  ErrorTrap trap(FormLocation("PushButton9_Click"), services_.errors);
  trap.line(PushButton9_ClickLine::ClearFileList, [&] { ClearFileList(fileList_, pointer_); });
}

TermSetServices Form1::termSetServices() {
  return {termSets_,
          services_.prompts,
          services_.messages,
          services_.errors,
          services_.dialog,
          services_.settings,
          [this](Pointer pointer) { setPointer(pointer); }};
}

FolderScanServices Form1::folderScanServices() {
  return {services_.fileSystem, services_.folderPicker, services_.settings, services_.errors, fileList_,
          // A scan yields several times per folder; serving the window every 10 ms is enough.
          ServeAtMostEvery(std::chrono::milliseconds(10), [] { QCoreApplication::processEvents(); }),
          [this](Pointer pointer) { setPointer(pointer); }};
}

int Form1::selectedFilePosition() const {
  const QModelIndexList selected = ui_.ListView1->selectionModel()->selectedRows();
  return selected.isEmpty() ? 0 : selected.first().row() + 1;
}

void Form1::ListView1_KeyDown(int keyCode) {
  if (keyCode != DeleteKeyCode) return;
  RemoveSelectedEntry(fileList_, selectedFilePosition(), pointer_);
}

void Form1::ListView1_DblClick() {
  RemoveSelectedEntry(fileList_, selectedFilePosition(), pointer_);
}

void Form1::ListView1_OLEDragOver(QDragMoveEvent* event) {
  if (DroppedFilePaths(*event->mimeData()).isEmpty()) {
    event->ignore();  // the pointer shows that nothing can be dropped
  } else {
    event->acceptProposedAction();
  }
}

// The drop does not mark the window busy; the folder scans inside it serve the window as they go.
void Form1::ListView1_OLEDragDrop(QDropEvent* event) {
  const QStringList paths = DroppedFilePaths(*event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  AddGivenPaths(paths);
}

void Form1::AddGivenPaths(const QStringList& paths) {
  const YieldingWork work(yieldingWork_);
  DropOnFileList(paths, folderScanServices().folderServices(), fileList_);
}

void Form1::Text1_Change() {
  try {
    services_.settings.write(QString::fromUtf16(keys::Text1), ui_.Text1->text());
  } catch (const Failure&) {
    // The term box has no trap: a store that cannot be written leaves the term unsaved, silently.
  }
  selectOption(ui_.Option3);
}

// The term box's Enter searches for the term it shows, so it selects "Search for this:" as typing there
// does; during a run it stops the run, as the button does.
void Form1::Text1_ReturnPressed() {
  if (searchControls_.startCaption() != QString::fromUtf16(StopSearchingCaption)) selectOption(ui_.Option3);
  ui_.button(7)->click();
}

void Form1::Combo1_GotFocus() {
  selectOption(ui_.Option4);
}

// Selecting by code acts as a click, but only on an option that was not selected.
void Form1::selectOption(QRadioButton* option) {
  if (option->isChecked()) return;
  option->setChecked(true);
  optionClicked(option);
}

void Form1::optionClicked(const QRadioButton* option) {
  if (option == ui_.Option1 || option == ui_.Option2) {
    writeOptionPair(keys::Option1, ui_.Option1, keys::Option2, ui_.Option2);
  } else {
    writeOptionPair(keys::Option3, ui_.Option3, keys::Option4, ui_.Option4);
  }
}

void Form1::writeOptionPair(const char16_t* firstKey, QRadioButton* first, const char16_t* secondKey,
                            QRadioButton* second) {
  try {
    services_.settings.write(QString::fromUtf16(firstKey), TruthText(first->isChecked()));
    services_.settings.write(QString::fromUtf16(secondKey), TruthText(second->isChecked()));
  } catch (const Failure&) {
    // The option handlers have no trap either.
  }
}

}  // namespace ferrowend
