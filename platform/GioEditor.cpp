#include "platform/GioEditor.h"

#include <QFile>
#include <QProcess>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

namespace ferrowend {
namespace {

// Runs in the started editor before it executes: the designed launch starts editors in the root folder.
void StartInRootFolder(gpointer) {
  if (chdir("/") != 0) _exit(127);
}

bool LaunchDefaultTextApplication(const QString& path) {
  GAppInfo* application = g_app_info_get_default_for_type("text/plain", FALSE);
  if (!application) return false;
  GFile* file = g_file_new_for_path(QFile::encodeName(path).constData());
  GList* files = g_list_append(nullptr, file);
  GError* error = nullptr;
  gboolean started = FALSE;
  auto* desktop = G_IS_DESKTOP_APP_INFO(application) ? G_DESKTOP_APP_INFO(application) : nullptr;
  if (desktop && !g_desktop_app_info_has_key(desktop, "Path")) {
    GList* uris = g_list_append(nullptr, g_file_get_uri(file));
    started = g_desktop_app_info_launch_uris_as_manager(desktop, uris, nullptr, G_SPAWN_SEARCH_PATH,
                                                        StartInRootFolder, nullptr, nullptr, nullptr, &error);
    g_list_free_full(uris, g_free);
  } else {
    started = g_app_info_launch(application, files, nullptr, &error);
  }
  if (error) g_error_free(error);
  g_list_free(files);
  g_object_unref(file);
  g_object_unref(application);
  return started;
}

}  // namespace

void GioEditor::open(const QString& path) {
  if (LaunchDefaultTextApplication(path)) return;
  QProcess::startDetached(QStringLiteral("xdg-open"), {path}, QStringLiteral("/"));
}

}  // namespace ferrowend
