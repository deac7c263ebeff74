#pragma once

#include "platform/Launcher.h"

namespace ferrowend {

// Opens addresses through the desktop (never through a shell command line): files and folders in the
// application GIO finds for their type, which tells why when there is none; web addresses as Qt opens
// them, their outcome not looked at.
class QtLauncher : public Launcher {
 public:
  LaunchFailure openUrl(const QUrl& url) override;
};

}  // namespace ferrowend
