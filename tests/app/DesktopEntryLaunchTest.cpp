// The installed desktop entry, started through GIO with files as a file manager's "Open With" starts it.
#include "TempFiles.h"

#include <QFile>
#include <QThread>

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// The entry as installed, with its program named by the built binary's path.
QByteArray EntryStartingTheBuiltProgram() {
  // Returns an empty array when the installed entry cannot be read or has no line starting
  // "Exec=ferrowend"; the test then fails on that.
  QFile installed(QStringLiteral(FERROWEND_DESKTOP_ENTRY));
  if (!installed.open(QIODevice::ReadOnly)) return {};
  QByteArray entry = installed.readAll();
  // The leading newline in the search matches the key only at the start of a line.
  const qsizetype exec = entry.indexOf("\nExec=ferrowend");
  if (exec < 0) return {};
  // sizeof minus one leaves out the literal's terminator, so only the program name is replaced and
  // the rest of the Exec line stays as installed.
  return entry.replace(exec, qsizetype(sizeof("\nExec=ferrowend")) - 1, "\nExec=\"" FERROWEND_BINARY "\"");
}

TEST(DesktopEntryLaunch, AFolderAndAPageWithShellCharactersReachTheFileList) {
  testing::TempFiles desktop;
  // Blanks, quotes, backquotes, "$(x)", "$HOME" and "&" in these names pass the test only if GIO
  // hands them over literally, with no shell expanding them.
  const QString page = desktop.write(u"files/a b;$(x)&.html"_s, "x");
  desktop.write(u"files/my site; `x` & 'y'/index.html"_s, "x");
  desktop.write(u"files/my site; `x` & 'y'/guide/$HOME.htm"_s, "x");
  const QString folder = desktop.path(u"files/my site; `x` & 'y'"_s);
  const QByteArray entry = EntryStartingTheBuiltProgram();
  ASSERT_FALSE(entry.isEmpty()) << "the desktop entry starts no ferrowend";
  // GIO reads the entry from this copy, which sits under a data/applications folder.
  const QString entryFile = desktop.write(u"data/applications/ferrowend.desktop"_s, entry);
  const QString listed = desktop.path(u"listed"_s);

  GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(QFile::encodeName(entryFile).constData());
  ASSERT_NE(info, nullptr);
  GAppLaunchContext* context = g_app_launch_context_new();
  // These variables reach only the launched program: it writes its file list to `listed`, runs
  // without a display and keeps its settings inside the temporary folder.
  g_app_launch_context_setenv(context, "FERROWEND_TEST_WRITE_FILE_LIST",
                              QFile::encodeName(listed).constData());
  g_app_launch_context_setenv(context, "QT_QPA_PLATFORM", "offscreen");
  g_app_launch_context_setenv(context, "XDG_CONFIG_HOME",
                              QFile::encodeName(desktop.path(u"config"_s)).constData());
  GList* given = nullptr;
  for (const QString& path : {folder, page})
    given = g_list_append(given, g_file_new_for_path(QFile::encodeName(path).constData()));
  GError* error = nullptr;
  const bool launched = g_app_info_launch(G_APP_INFO(info), given, context, &error);
  // Freeing the list with g_object_unref drops each GFile made above.
  g_list_free_full(given, g_object_unref);
  g_object_unref(context);
  g_object_unref(info);
  ASSERT_TRUE(launched) << (error ? error->message : "");

  // The program writes its list, whole, once it has taken the files, and ends.
  for (int i = 0; i < 600 && !QFile::exists(listed); ++i) QThread::msleep(50);
  QFile list(listed);
  ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << "the program never wrote its file list";
  // The folder comes first, expanded to its two pages with index.html before guide/$HOME.htm, and
  // the page follows, one path per line.
  EXPECT_EQ(
      list.readAll().toStdString(),
      QString(folder + u"/index.html\n"_s + folder + u"/guide/$HOME.htm\n"_s + page + u'\n').toStdString());
}

}  // namespace
}  // namespace ferrowend
