#include "app/Form1.h"
#include "app/ProgramArguments.h"
#include "platform/DesktopSpreadsheet.h"
#include "platform/GioEditor.h"
#include "platform/HeapReuse.h"
#include "platform/OutputFile.h"
#include "platform/PosixFileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/QtClipboard.h"
#include "platform/QtCommonDialog.h"
#include "platform/QtDialogs.h"
#include "platform/QtFolderPicker.h"
#include "platform/QtLauncher.h"
#include "platform/QtPrompts.h"
#include "platform/QtSettingsStore.h"
#include "platform/ReportingLaunches.h"
#include "platform/SystemRandomSource.h"

#include <QApplication>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// The launch test's view of the program: with this variable naming a file, the file list the program ends
// up with after start-up is written there, one path a line, and the program ends.
constexpr char FileListProbeVariable[] = "FERROWEND_TEST_WRITE_FILE_LIST";

void WriteFileListAndQuit(const QString& target, const QStringList& entries) {
  QSaveFile file(target);  // whole or not at all, so that the test never reads half a list
  if (file.open(QIODevice::WriteOnly)) {
    for (const QString& entry : entries) file.write(entry.toUtf8() + '\n');
    file.commit();
  }
  QCoreApplication::quit();
}

}  // namespace

int main(int argc, char** argv) {
  QList<QByteArray> arguments;
  for (int i = 1; i < argc; ++i) arguments << QByteArray(argv[i]);
  const ferrowend::ProgramArguments given = ferrowend::ReadProgramArguments(arguments);
  // Answered before any window system is needed, so that they work without a display.
  switch (given.action) {
    case ferrowend::ProgramArguments::Action::Help:
      std::fputs(ferrowend::ProgramUsage().toLocal8Bit().constData(), stdout);
      return 0;
    case ferrowend::ProgramArguments::Action::Version:
      std::fputs("ferrowend " FERROWEND_VERSION "\n", stdout);
      return 0;
    case ferrowend::ProgramArguments::Action::Refuse:
      std::fputs(given.refusal.toLocal8Bit().constData(), stderr);
      return 2;
    case ferrowend::ProgramArguments::Action::Run:
      break;
  }
  for (const QString& note : given.notes) std::fprintf(stderr, "%s\n", note.toLocal8Bit().constData());
  ferrowend::KeepFreedHeapForReuse();
  ferrowend::ReportFailedWritesAsFailures();
  // Qt is shown no argument, so that it takes no path for one of its own options: its settings come
  // from the environment.
  int qtArgumentCount = 1;
  QApplication application(qtArgumentCount, argv);
  ferrowend::QtSettingsStore settings;
  ferrowend::QtDialogs dialogs;
  ferrowend::QtPrompts prompts;
  ferrowend::QtCommonDialog dialog;
  ferrowend::PosixFileSystem fileSystem;
  ferrowend::QtFolderPicker folderPicker;
  ferrowend::QtLauncher launcher;
  ferrowend::SystemRandomSource random;
  ferrowend::QtClipboard clipboard;
  ferrowend::DesktopSpreadsheet spreadsheet;
  ferrowend::GioEditor editor;
  // A Linux desktop may lack the file manager or the editor that Windows always has: a file or folder
  // that nothing opens is reported.
  ferrowend::ReportingLauncher reportingLauncher(launcher, dialogs);
  ferrowend::ReportingEditor reportingEditor(editor, dialogs);
  ferrowend::Form1 form({settings, dialogs, dialogs, prompts, dialog, fileSystem, folderPicker,
                         reportingLauncher, random,
                         ferrowend::ProgramFolder(QCoreApplication::applicationDirPath()),
                         [&](const QString& title) {
                           dialogs.setTitle(title);
                           prompts.setTitle(title);
                         },
                         clipboard, spreadsheet, reportingEditor});
  dialogs.setOwner(&form);
  prompts.setOwner(&form);
  dialog.setOwner(&form);
  folderPicker.setOwner(&form);

  // Centred on X; a Wayland compositor places windows itself and ignores the request.
  const QRect screen = form.screen()->availableGeometry();
  form.move(screen.center() - form.rect().center());
  form.show();
  // Once the window is up, as a drop can only come then: the folder scans serve the window as they go.
  QTimer::singleShot(0, &form, [&form, &given] {
    if (!given.paths.isEmpty()) form.AddGivenPaths(given.paths);
    if (qEnvironmentVariableIsSet(FileListProbeVariable))
      WriteFileListAndQuit(qEnvironmentVariable(FileListProbeVariable), form.fileList().entries());
  });
  return QApplication::exec();
}
