#include "platform/QtLauncher.h"

#include <QDesktopServices>

namespace ferrowend {

void QtLauncher::openUrl(const QUrl& url) {
  QDesktopServices::openUrl(url);
}

}  // namespace ferrowend
