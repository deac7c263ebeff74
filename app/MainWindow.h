#pragma once

#include "app/ComboTermSetList.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowServices.h"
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

// The start-up's line labels, named and valued beside the procedure.
enum class StartUpLine : int;

// The main window. It owns the controls and wires each event to one handler; the handlers call the
// subsystems, which talk back through the adapters it owns over its controls.
class MainWindow : public QWidget {
 public:
  static constexpr int ClientWidthTwips = 15960;
  static constexpr int ClientHeightTwips = 6000;

  // Creating the window runs its start-up.
  explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);

  const MainWindowControls& controls() const { return ui_; }
  Pointer pointer() const { return pointer_; }
  const QCursor& handPointer() const { return handPointer_; }
  FileListModel& fileList() { return fileList_; }
  ResultsTableModel& results() { return results_; }

  void addFilesClicked();
  void clearResultsClicked();
  void openSelectedFileClicked();
  void saveAsTextClicked();
  void helpClicked();
  void addFolderClicked();
  void startStopClicked();
  void copyResultsClicked();
  void clearFileListClicked();
  void loadSamplesClicked();
  void openAllFilesClicked();
  void addTermSetClicked() { AddTermSet(termSetServices()); }
  void exportToSpreadsheetClicked();
  void removeTermSetClicked() { RemoveTermSet(termSetServices()); }
  void clearTermSetsClicked() { ClearTermSets(termSetServices()); }
  void loadTermSetsClicked() { LoadTermSets(termSetServices()); }
  void fileListKeyDown(int keyCode);
  void fileListDoubleClicked();
  // A drag over the list: the no-drop pointer unless it offers files.
  void fileListDragOver(QDragMoveEvent* event);
  void fileListDropped(QDropEvent* event);
  // Paths handed over on the command line, taken as a drop of them on the list.
  void AddGivenPaths(const QStringList& paths);
  // Reordering by dragging an entry with the button held; `at` is in the list's entry area.
  void fileListButtonDown();
  void fileListEntryPressed();
  void fileListPointerMoved(const QPoint& at);
  void fileListButtonUp();
  void termChanged();
  void termEntered();
  void termSetBoxFocused();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void startUp();
  void ApplySkinIfPresent();
  void restoreOption(StartUpLine line, const char16_t* key, const char16_t* defaultValue,
                     QRadioButton* button);
  void selectOption(QRadioButton* option);
  void optionClicked(const QRadioButton* option);
  void writeOptionPair(const char16_t* firstKey, QRadioButton* first, const char16_t* secondKey,
                       QRadioButton* second);
  void wireControls();
  void wireOutputButtons();
  // Each button's click runs its handler.
  void wireButtons(std::initializer_list<std::pair<QPushButton*, void (MainWindow::*)()>> handlers);
  template <class Handler>
  void runOutput(Handler handler);
  void pointerMovedOver(QObject* watched);
  static bool movedOverChild(QObject* watched, const QMouseEvent* event);
  int selectedFilePosition() const;
  TermSetServices termSetServices();
  FolderScanServices folderScanServices();
  SampleServices sampleServices();

  void setPointer(Pointer pointer);

  MainWindowServices services_;
  MainWindowControls ui_;
  FileListModel fileList_;
  ComboTermSetList termSets_{*ui_.termSetBox};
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
