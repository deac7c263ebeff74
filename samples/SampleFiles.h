#pragma once

#include "filelist/FileListModel.h"
#include "platform/FileSystem.h"
#include "platform/Launcher.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"

#include <QString>

#include <functional>

namespace ferrowend {

inline constexpr char16_t SampleFolderQuestion[] =
    u"Would you like this software to open the folder where these sample files are stored (so that you can "
    u"view them before working with them)?";

// What the sample routines ask of the outside world.
struct SampleServices {
  SettingsStore& settings;
  FileSystem& fileSystem;
  Prompts& prompts;
  Launcher& launcher;
  QString programFolder;        // where the Samples folder is installed
  std::function<void()> yield;  // serves pending window events while the list is scrambled
};

// The folder the sample pages are installed in.
QString SampleFolder(const QString& programFolder);

// Stores the full paths of the files in the Samples folder, as ScramblePathList gives them, as Snapshot.
// With no such folder, or an empty one, the stored value is empty. Throws Failure when it cannot be done.
void BuildSampleList(const SampleServices& services);

// Appends each stored sample file that still exists and is not listed yet, then asks every time whether
// to open the Samples folder, and opens it on Yes. Throws Failure when the list cannot be read.
void LoadSampleFiles(const SampleServices& services, FileListModel& list);

}  // namespace ferrowend
