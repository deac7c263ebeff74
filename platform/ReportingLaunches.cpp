#include "platform/ReportingLaunches.h"

namespace ferrowend {
namespace {

LaunchFailure Reported(LaunchFailure failure, const QString& name, MessageBoxes& messages) {
  if (failure) messages.showMessage(QString::fromUtf16(NoApplicationMessage).arg(name, *failure));
  return failure;
}

}  // namespace

LaunchFailure ReportingLauncher::openUrl(const QUrl& url) {
  return Reported(launcher_.openUrl(url), url.isLocalFile() ? url.toLocalFile() : url.toString(), messages_);
}

LaunchFailure ReportingEditor::open(const QString& path) {
  return Reported(editor_.open(path), path, messages_);
}

}  // namespace ferrowend
