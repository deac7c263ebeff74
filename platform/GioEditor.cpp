#include "platform/GioEditor.h"

#include "platform/GioLaunch.h"

#include <algorithm>
#include <utility>

namespace ferrowend {
namespace {

// The application a file goes to: the text editor, else the one for the file's own type, else none and
// GIO's words why. Holds a reference to the application.
struct Choice {
  GAppInfo* application = nullptr;
  bool editor = false;
  QString reason;
};

// The desktop's text editor, or null; holds a reference to it.
GAppInfo* TextEditor() {
  return g_app_info_get_default_for_type("text/plain", FALSE);
}

Choice ChooseApplication(const QString& path) {
  if (GAppInfo* editor = TextEditor()) return {editor, true, {}};
  Choice own;
  own.application = DefaultApplication(path, own.reason);
  return own;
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
  // The applications of the files' own types that take a list, each with the index of its launch.
  QList<std::pair<GAppInfo*, qsizetype>> lists;
  for (const QString& path : paths) {
    QString reason;
    GAppInfo* application = DefaultApplication(path, reason);
    if (!application || !TakesAList(application)) {
      if (application) g_object_unref(application);
      launches.append(QStringList{path});
      continue;
    }
    auto same = std::find_if(lists.begin(), lists.end(),
                             [&](const auto& list) { return g_app_info_equal(list.first, application); });
    if (same != lists.end()) {
      launches[same->second].append(path);
      g_object_unref(application);
    } else {
      lists.append({application, launches.size()});
      launches.append(QStringList{path});
    }
  }
  for (const auto& list : lists) g_object_unref(list.first);
  return launches;
}

QList<LaunchFailure> GioEditor::openTogether(const QStringList& paths) {
  QList<LaunchFailure> failures;
  if (paths.isEmpty()) return failures;
  const Choice choice = ChooseApplication(paths.constFirst());
  if (!choice.application) {
    failures.append(choice.reason);
    for (const QString& path : paths.mid(1)) failures.append(open(path));
    return failures;
  }
  const LaunchFailure failure = LaunchApplication(choice.application, paths);
  g_object_unref(choice.application);
  for (const QString& path : paths) {
    if (!failure || !choice.editor) {
      failures.append(failure);
    } else {
      // When neither starts, the editor's own failure tells more than the fallback's.
      failures.append(OpenInDefaultApplication(path) ? failure : LaunchFailure());
    }
  }
  return failures;
}

}  // namespace ferrowend
