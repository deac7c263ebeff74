/*
 * Records the files of the program's Samples folder in settings as one scrambled list and later
 * adds them back to a file list. BuildSampleList lists the folder and writes the list under the
 * Snapshot key; LoadSampleFiles reads it back, unscrambles it, then asks whether to open the
 * folder.
 */
#include "samples/SampleFiles.h"

#include "filelist/AddFolder.h"
#include "platform/Failure.h"
#include "platform/FileChecks.h"
#include "platform/SettingsKeys.h"
#include "samples/SampleScrambling.h"

#include <QUrl>

namespace ferrowend {
namespace {

QString snapshotKey() {
  return QString::fromUtf16(keys::Snapshot);
}

// A Samples folder that is not there holds no samples; any other listing failure is the caller's.
QStringList sampleNames(FileSystem& fileSystem, const QString& folder) {
  try {
    return ListFilesInFolder(fileSystem, folder, QStringLiteral("*.*"));
  } catch (const Failure& failure) {
    // Only the path-not-found failure becomes an empty list; any other is rethrown unchanged.
    if (failure.number() == PathNotFoundNumber) return {};
    throw;
  }
}

}  // namespace

QString SampleFolder(const QString& programFolder) {
  return programFolder + u"/Samples";
}

void BuildSampleList(const SampleServices& services) {
  const QString folder = SampleFolder(services.programFolder);
  QStringList paths;
  // Names are joined to the folder with '/', so the stored entries are full paths.
  for (const QString& name : sampleNames(services.fileSystem, folder)) paths << folder + u'/' + name;
  services.settings.write(snapshotKey(),
                          ScramblePathList(paths, QString::fromUtf16(SampleKey), services.yield));
}

void LoadSampleFiles(const SampleServices& services, FileListModel& list) {
  const QString stored = services.settings.read(snapshotKey(), QString());
  // With nothing stored the list is left alone, but the question is still asked.
  if (!stored.isEmpty()) {
    for (const QString& piece : UnscramblePathList(stored, QString::fromUtf16(SampleKey), services.yield)) {
      // Entries failing FileHasDate or already listed are skipped, so loading twice adds no
      // duplicates.
      if (FileHasDate(piece) && !IsInList(list, piece)) list.append(piece);
    }
  }
  if (services.prompts.askYesNo(QString::fromUtf16(SampleFolderQuestion))) {
    services.launcher.openUrl(QUrl::fromLocalFile(SampleFolder(services.programFolder) + u'/'));
  }
}

}  // namespace ferrowend
