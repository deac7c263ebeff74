/*
 * Starts GIO applications on local paths and gives GIO's own message when a start fails.
 * LaunchApplication turns each path into a GFile and its URI, then starts a desktop entry from the
 * URIs with a hook run in the child, and any other GAppInfo from the files. DefaultApplication
 * asks GIO for the handler of a path's type. OpenInDefaultApplication joins the two and releases
 * the reference it got.
 */
#include "platform/GioLaunch.h"

#include "platform/OutputFile.h"

#include <QFile>

#include <gio/gdesktopappinfo.h>
#include <unistd.h>

namespace ferrowend {
namespace {

// Runs in the started application before it executes: it gets the signals this program ignores back,
// and starts in the root folder unless its entry names a working folder of its own (Path=).
void PrepareApplication(gpointer inRootFolder) {
  // Ignored signal dispositions survive exec, so without this the application would start with
  // SIGPIPE and SIGXFSZ ignored.
  RestoreWriteSignals();
  // When the root folder cannot be entered, the child exits with 127 instead of running the
  // application.
  if (inRootFolder && chdir("/") != 0) _exit(127);
}

QString Reason(GError* error) {
  QString reason = error ? QString::fromUtf8(error->message) : QString();
  if (error) g_error_free(error);
  return reason;
}

}  // namespace

LaunchFailure LaunchApplication(GAppInfo* application, const QStringList& paths) {
  GList* files = nullptr;
  GList* uris = nullptr;
  for (const QString& path : paths) {
    GFile* file = g_file_new_for_path(QFile::encodeName(path).constData());
    files = g_list_append(files, file);
    uris = g_list_append(uris, g_file_get_uri(file));
  }
  GError* error = nullptr;
  gboolean started = FALSE;
  auto* desktop = G_IS_DESKTOP_APP_INFO(application) ? G_DESKTOP_APP_INFO(application) : nullptr;
  if (desktop) {
    // The flag is set only when the entry has no Path= key, so an entry's own working folder is
    // left to GIO.
    const gpointer inRootFolder = GINT_TO_POINTER(!g_desktop_app_info_has_key(desktop, "Path"));
    started =
        g_desktop_app_info_launch_uris_as_manager(desktop, uris, nullptr, G_SPAWN_SEARCH_PATH,
                                                  PrepareApplication, inRootFolder, nullptr, nullptr, &error);
  } else {
    started = g_app_info_launch(application, files, nullptr, &error);
  }
  g_list_free_full(uris, g_free);
  g_list_free_full(files, g_object_unref);
  if (started) {
    // Any error left set beside a successful start is freed, not reported.
    if (error) g_error_free(error);
    return {};
  }
  // With no error set the reason is an empty string, which still counts as a failure.
  return Reason(error);
}

GAppInfo* DefaultApplication(const QString& path, QString& reason) {
  GFile* file = g_file_new_for_path(QFile::encodeName(path).constData());
  GError* error = nullptr;
  GAppInfo* application = g_file_query_default_handler(file, nullptr, &error);
  g_object_unref(file);
  // The reason is set on every call; it is empty when GIO gave no error.
  reason = Reason(error);
  return application;
}

LaunchFailure OpenInDefaultApplication(const QString& path) {
  QString reason;
  GAppInfo* application = DefaultApplication(path, reason);
  if (!application) return reason;
  const LaunchFailure failure = LaunchApplication(application, QStringList{path});
  g_object_unref(application);
  return failure;
}

}  // namespace ferrowend
