#pragma once

#include "app/ComboTermSetList.h"
#include "app/Form1Controls.h"
#include "app/Form1Services.h"
#include "app/StartStopProcedure.h"
#include "app/WindowSearchControls.h"
#include "filelist/FileListModel.h"
#include "filelist/FileListReorder.h"
#include "filelist/FolderScan.h"
#include "platform/Pointer.h"
#include "results/ResultsTableModel.h"
#include "results/ResultsTableRows.h"
#include "samples/SampleFiles.h"
#include "termsets/TermSetButtons.h"

#include <QCursor>
#include <QDropEvent>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>

namespace ferrowend {

// Form_Load's line labels, named and valued beside the procedure.
enum class Form_LoadLine : int;

// The main window. It owns the controls and wires each event to one handler; the handlers call the
// subsystems, which talk back through the adapters it owns over its controls.
class Form1 : public QWidget {
 public:
  static constexpr int ClientWidthTwips = 15960;
  static constexpr int ClientHeightTwips = 6000;

  // Creating the window runs its start-up.
  explicit Form1(Form1Services services, QWidget* parent = nullptr);

  const Form1Controls& controls() const { return ui_; }
  Pointer pointer() const { return pointer_; }
  const QCursor& handPointer() const { return handPointer_; }
  FileListModel& fileList() { return fileList_; }
  ResultsTableModel& results() { return results_; }

  void PushButton1_Click();
  void PushButton2_Click();
  void PushButton3_Click();
  void PushButton4_Click();
  void PushButton5_Click();
  void PushButton6_Click();
  void PushButton7_Click();
  void PushButton8_Click();
  void PushButton9_Click();
  void PushButton10_Click();
  void PushButton11_Click();
  void PushButton12_Click() { AddTermSet(termSetServices()); }
  void PushButton13_Click();
  void PushButton14_Click() { RemoveTermSet(termSetServices()); }
  void PushButton15_Click() { ClearTermSets(termSetServices()); }
  void PushButton16_Click() { LoadTermSets(termSetServices()); }
  void ListView1_KeyDown(int keyCode);
  void ListView1_DblClick();
  // A drag over the list: the no-drop pointer unless it offers files.
  void ListView1_OLEDragOver(QDragMoveEvent* event);
  void ListView1_OLEDragDrop(QDropEvent* event);
  // Paths handed over on the command line, taken as a drop of them on the list.
  void AddGivenPaths(const QStringList& paths);
  // Reordering by dragging an entry with the button held; `at` is in the list's entry area.
  void ListView1_MouseDown();
  void ListView1_ItemClick();
  void ListView1_MouseMove(const QPoint& at);
  void ListView1_MouseUp();
  void Text1_Change();
  void Text1_ReturnPressed();
  void Combo1_GotFocus();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Form_Load();
  void ApplySkinIfPresent();
  void restoreOption(Form_LoadLine line, const char16_t* key, const char16_t* defaultValue,
                     QRadioButton* button);
  void selectOption(QRadioButton* option);
  void optionClicked(const QRadioButton* option);
  void writeOptionPair(const char16_t* firstKey, QRadioButton* first, const char16_t* secondKey,
                       QRadioButton* second);
  void wireControls();
  void wireOutputButtons();
  // Each button's click runs its handler.
  void wireButtons(std::initializer_list<std::pair<int, void (Form1::*)()>> handlers);
  template <class Handler>
  void runOutput(Handler handler);
  void pointerMovedOver(QObject* watched);
  static bool movedOverChild(QObject* watched, const QMouseEvent* event);
  int selectedFilePosition() const;
  TermSetServices termSetServices();
  FolderScanServices folderScanServices();
  SampleServices sampleServices();

  void setPointer(Pointer pointer);

  Form1Services services_;
  Form1Controls ui_;
  FileListModel fileList_;
  ComboTermSetList termSets_{*ui_.Combo1};
  ResultsTableModel results_;
  ResultsTableRows resultRows_{results_, services_.runFrameMs};
  WindowSearchControls searchControls_{{ui_, fileList_, resultRows_, services_.messages, services_.errors,
                                        [this](Pointer pointer) { setPointer(pointer); },
                                        services_.runServeMs}};
  StartStopProcedure startStop_{searchControls_, resultRows_, SearchThreads::everyCore()};
  FileListReorder reorder_{fileList_};
  Pointer pointer_ = Pointer::Default;
  int yieldingWork_ = 0;  // handlers running that serve the window as they go
  QCursor handPointer_{Qt::PointingHandCursor};
};

}  // namespace ferrowend
