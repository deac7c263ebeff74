#pragma once

#include "platform/LaunchFailure.h"

#include <QString>

namespace ferrowend {

// Opens a file in the desktop's text editor. Nothing waits for the editor.
class Editor {
 public:
  virtual ~Editor() = default;
  virtual LaunchFailure open(const QString& path) = 0;
};

}  // namespace ferrowend
