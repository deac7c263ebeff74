#pragma once

#include "app/MainWindowServices.h"
#include "fakes/FakeOutputs.h"
#include "fakes/FakeServices.h"
#include "platform/PosixFileSystem.h"

namespace ferrowend::testing {

// Every service a main window asks for, as fakes, but the real file system (a caller may give another).
struct FakeMainWindowServices {
  FakeSettingsStore settings;
  RecordingMessages messages;
  RecordingErrors errors;
  FakePrompts prompts;
  FakeCommonDialog dialog;
  PosixFileSystem fileSystem;
  FileSystem* fileSystemInUse = &fileSystem;
  FakeFolderPicker folderPicker;
  RecordingLauncher launcher;
  FixedRandom random;
  FakeClipboard clipboard;
  FakeSpreadsheet spreadsheet;
  RecordingEditor editor;
  QString applicationTitle;

  // A run serves the window between every two files, so that a test acts at the yield it names.
  MainWindowServices services(const QString& programFolder = QString()) {
    MainWindowServices s{settings,
                         messages,
                         errors,
                         prompts,
                         dialog,
                         *fileSystemInUse,
                         folderPicker,
                         launcher,
                         random,
                         programFolder,
                         [this](const QString& title) { applicationTitle = title; },
                         clipboard,
                         spreadsheet,
                         editor};
    s.runServeMs = 0;
    return s;
  }
};

}  // namespace ferrowend::testing
