// Drops its arguments, as local files, on the file list of a main window on the offscreen platform, as a
// drop from the desktop arrives, and prints the list as "entry PATH" lines and each error report as a
// "report" line. Run as another user by the drop tests, where the real file system refuses things.
#include "DragAndDrop.h"
#include "app/MainWindow.h"
#include "fakes/FakeMainWindowServices.h"

#include <QApplication>
#include <QFile>
#include <QUrl>

#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QList<QUrl> urls;
  for (int i = 1; i < argc; ++i) urls << QUrl::fromLocalFile(QFile::decodeName(argv[i]));

  using namespace ferrowend::testing;
  FakeMainWindowServices fakes;
  ferrowend::MainWindow form(fakes.services());
  form.show();
  QMimeData data;
  data.setUrls(urls);
  if (!DragAndDrop(form.controls().fileListView->viewport(), data)) return 3;

  for (const QString& path : form.fileList().entries())
    std::printf("entry %s\n", QFile::encodeName(path).constData());
  for (const ferrowend::ErrorReport& report : fakes.errors.reports)
    std::printf("report %s\n", report.text().toUtf8().constData());
  return 0;
}
