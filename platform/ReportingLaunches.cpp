/*
 * Passes each failure from the wrapped launcher or editor through Reported, which shows it in a
 * message box with the target's name and returns it unchanged.
 */
#include "platform/ReportingLaunches.h"

namespace ferrowend {
namespace {

LaunchFailure Reported(LaunchFailure failure, const QString& name, MessageBoxes& messages) {
  if (failure) messages.showMessage(QString::fromUtf16(NoApplicationMessage).arg(name, *failure));
  return failure;
}

}  // namespace

LaunchFailure ReportingLauncher::openUrl(const QUrl& url) {
  // A local file is named by its path, and any other URL by its full text.
  return Reported(launcher_.openUrl(url), url.isLocalFile() ? url.toLocalFile() : url.toString(), messages_);
}

LaunchFailure ReportingEditor::open(const QString& path) {
  return Reported(editor_.open(path), path, messages_);
}

QList<LaunchFailure> ReportingEditor::openTogether(const QStringList& paths) {
  QList<LaunchFailure> failures = editor_.openTogether(paths);
  // Failures and paths are paired by index, only up to the shorter of the two lists.
  for (qsizetype i = 0; i < failures.size() && i < paths.size(); ++i)
    Reported(failures[i], paths[i], messages_);
  return failures;
}

}  // namespace ferrowend
