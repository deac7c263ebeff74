#include "platform/GioEditor.h"

#include "platform/GioLaunch.h"

#include <algorithm>
#include <utility>

namespace ferrowend {
namespace {

// The desktop's text editor, or null; holds a reference to it.
GAppInfo* TextEditor() {
  return g_app_info_get_default_for_type("text/plain", FALSE);
}

// Whether one start takes many files: the Exec line holds %F or %U (GIO's supports_files is true for
// %f as well, which GIO starts once per file).
bool TakesAList(GAppInfo* application) {
  const char* exec = g_app_info_get_commandline(application);
  for (const char* c = exec; c && *c; ++c) {
    if (*c != '%' || !c[1]) continue;
    ++c;
    if (*c == 'F' || *c == 'U') return true;
  }
  return false;
}

// One start of the application of the files' own type: its reference (null, with GIO's words why, when
// there is none) and the places of its files in the order given.
struct OwnLaunch {
  GAppInfo* application = nullptr;
  bool together = false;
  QString reason;
  QList<qsizetype> files;

  QStringList paths(const QStringList& all) const {
    QStringList some;
    for (const qsizetype file : files) some.append(all[file]);
    return some;
  }
};

// The files grouped by the applications of their own types: the files of one that takes a list go in
// one start, where its first file stands; any other file gets a start of its own. The caller releases
// each application.
QList<OwnLaunch> OwnApplicationLaunches(const QStringList& paths) {
  QList<OwnLaunch> launches;
  for (qsizetype i = 0; i < paths.size(); ++i) {
    OwnLaunch own;
    own.application = DefaultApplication(paths[i], own.reason);
    own.together = own.application && TakesAList(own.application);
    const auto same = std::find_if(launches.begin(), launches.end(), [&](const OwnLaunch& launch) {
      return own.together && launch.together && g_app_info_equal(launch.application, own.application);
    });
    if (same != launches.end()) {
      same->files.append(i);
      g_object_unref(own.application);
      continue;
    }
    own.files = {i};
    launches.append(std::move(own));
  }
  return launches;
}

// Opens the files in the applications of their own types. When the editor was tried first and none of
// them starts either, the editor's own failure tells more than theirs.
QList<LaunchFailure> OpenInOwnApplications(const QStringList& paths, const LaunchFailure& editorFailure) {
  QList<LaunchFailure> failures(paths.size());
  for (const OwnLaunch& launch : OwnApplicationLaunches(paths)) {
    LaunchFailure failure = launch.reason;
    if (launch.application) {
      failure = LaunchApplication(launch.application, launch.paths(paths));
      g_object_unref(launch.application);
    }
    if (failure && editorFailure) failure = editorFailure;
    for (const qsizetype file : launch.files) failures[file] = failure;
  }
  return failures;
}

}  // namespace

LaunchFailure GioEditor::open(const QString& path) {
  return openTogether(QStringList{path}).constFirst();
}

QList<QStringList> GioEditor::launches(const QStringList& paths) {
  QList<QStringList> launches;
  // The text editor takes every file: the desktop is asked for it once, not once per file.
  if (GAppInfo* editor = TextEditor()) {
    const bool together = TakesAList(editor);
    g_object_unref(editor);
    if (together && !paths.isEmpty()) return {paths};
    for (const QString& path : paths) launches.append(QStringList{path});
    return launches;
  }
  for (const OwnLaunch& launch : OwnApplicationLaunches(paths)) {
    launches.append(launch.paths(paths));
    if (launch.application) g_object_unref(launch.application);
  }
  return launches;
}

// The files go to the editor in one start; when it cannot start they go to the applications of their own
// types, grouped as launches() groups them.
QList<LaunchFailure> GioEditor::openTogether(const QStringList& paths) {
  if (paths.isEmpty()) return {};
  GAppInfo* editor = TextEditor();
  if (!editor) return OpenInOwnApplications(paths, std::nullopt);
  const LaunchFailure failure = LaunchApplication(editor, paths);
  g_object_unref(editor);
  if (!failure) return QList<LaunchFailure>(paths.size());
  return OpenInOwnApplications(paths, failure);
}

}  // namespace ferrowend
