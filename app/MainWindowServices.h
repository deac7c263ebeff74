#pragma once

#include "platform/Clipboard.h"
#include "platform/CommonDialog.h"
#include "platform/Editor.h"
#include "platform/ErrorReport.h"
#include "platform/FileSystem.h"
#include "platform/FolderPicker.h"
#include "platform/Launcher.h"
#include "platform/MessageBoxes.h"
#include "platform/Pacing.h"
#include "platform/Prompts.h"
#include "platform/RandomSource.h"
#include "platform/SettingsStore.h"
#include "platform/Spreadsheet.h"

#include <QString>

#include <functional>

namespace ferrowend {

// What the main window asks of the outside world; tests pass fakes.
struct MainWindowServices {
  SettingsStore& settings;
  MessageBoxes& messages;
  ErrorReporter& errors;
  Prompts& prompts;
  CommonDialog& dialog;
  FileSystem& fileSystem;
  FolderPicker& folderPicker;
  Launcher& launcher;
  RandomSource& random;
  QString programFolder;
  // Where start-up hands the application title: the boxes that give no title of their own show it.
  std::function<void(const QString&)> setApplicationTitle;
  Clipboard& clipboard;
  Spreadsheet& spreadsheet;
  Editor& editor;
  qsizetype sheetRowLimit = 0;  // rows a sheet holds; 0: a real sheet's
  // A run paints, and inserts the rows of the files it has finished, at most once in this many ms.
  int runFrameMs = FrameMs;
  // A run serves the window between two files at most once in this many ms; 0: between every two.
  int runServeMs = 2;
};

}  // namespace ferrowend
