#pragma once

#include "platform/Launcher.h"

namespace ferrowend {

// Opens addresses through the desktop (never through a shell command line).
class QtLauncher : public Launcher {
 public:
  void openUrl(const QUrl& url) override;
};

}  // namespace ferrowend
