/*
 * Holds pointers to every control of the main window, all null until BuildMainWindowControls fills
 * them. The widgets belong to the form or frame they are parented to, not to this struct, so
 * copying it copies only the pointers.
 */
#pragma once

#include "app/ReportView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <array>

namespace ferrowend {

// The main window's controls, named as the window knows them.
struct MainWindowControls {
  QPushButton* help = nullptr;
  QPushButton* addFiles = nullptr;
  QPushButton* addFolder = nullptr;
  QPushButton* clearFileList = nullptr;
  QPushButton* loadSamples = nullptr;
  QPushButton* addTermSet = nullptr;
  QPushButton* removeTermSet = nullptr;
  QPushButton* loadTermSets = nullptr;
  QPushButton* clearTermSets = nullptr;
  QPushButton* startStop = nullptr;
  QPushButton* openSelectedFile = nullptr;
  QPushButton* openAllFiles = nullptr;
  QPushButton* saveAsText = nullptr;
  QPushButton* exportToSpreadsheet = nullptr;
  QPushButton* copyResults = nullptr;
  QPushButton* clearResults = nullptr;
  // Holds the file entries; the window handles its drags, drops and reordering.
  ReportView* fileListView = nullptr;
  ReportView* resultsTable = nullptr;
  QGroupBox* searchOptionsFrame = nullptr;
  QGroupBox* caseOptionsFrame = nullptr;
  QRadioButton* matchCase = nullptr;
  QRadioButton* ignoreCase = nullptr;
  QRadioButton* searchForThis = nullptr;
  QRadioButton* searchForMultiple = nullptr;
  QLineEdit* termBox = nullptr;
  // Built as a TermSetBox and held here through its QComboBox base.
  QComboBox* termSetBox = nullptr;
  QProgressBar* progressBar = nullptr;

  // The sixteen push buttons, for code that treats every button alike, such as pointer tracking. A
  // new button must be added both here and to the array size, or it is left out of that handling.
  std::array<QPushButton*, 16> buttons() const {
    return {help,
            addFiles,
            addFolder,
            clearFileList,
            loadSamples,
            addTermSet,
            removeTermSet,
            loadTermSets,
            clearTermSets,
            startStop,
            openSelectedFile,
            openAllFiles,
            saveAsText,
            exportToSpreadsheet,
            copyResults,
            clearResults};
  }
};

// Creates every control on the window at its designed place, caption and font, in the design state.
MainWindowControls BuildMainWindowControls(QWidget& form);

// A value of 5025 shows as 50.25 on the bar's percentage scale.
inline constexpr int ProgressScale = 10000;  // the bar's 0..100 with two decimals

}  // namespace ferrowend
