#pragma once

#include "platform/Editor.h"

namespace ferrowend {

// The desktop's default application for text/plain, found and started as the desktop does it (GIO
// expands the entry's Exec line with the path as one argument, never through a shell); the application
// for the file's own type when there is none or it cannot start. Nothing waits for the editor.
class GioEditor : public Editor {
 public:
  LaunchFailure open(const QString& path) override;
};

}  // namespace ferrowend
