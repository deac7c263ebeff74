#include "app/Form1.h"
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
#include <QScreen>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  // Answered before any window system is needed, so that it works without a display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("ferrowend " FERROWEND_VERSION "\n", stdout);
    return 0;
  }
  ferrowend::KeepFreedHeapForReuse();
  ferrowend::ReportFileSizeLimitAsFailure();
  QApplication application(argc, argv);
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

  const QRect screen = form.screen()->availableGeometry();
  form.move(screen.center() - form.rect().center());
  form.show();
  return QApplication::exec();
}
