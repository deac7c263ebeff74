/*
 * Sends local files to OpenInDefaultApplication, whose failure is returned; other addresses go to
 * QDesktopServices with an empty result.
 */
#include "platform/QtLauncher.h"

#include "platform/GioLaunch.h"

#include <QDesktopServices>

namespace ferrowend {

LaunchFailure QtLauncher::openUrl(const QUrl& url) {
  if (url.isLocalFile()) return OpenInDefaultApplication(url.toLocalFile());
  QDesktopServices::openUrl(url);
  return {};
}

}  // namespace ferrowend
