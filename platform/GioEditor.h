#pragma once

#include "platform/Editor.h"

namespace ferrowend {

// The desktop's default application for text/plain, found and started as the desktop does it (GIO
// expands the entry's Exec line with the path as one argument, never through a shell); xdg-open when
// there is none or it cannot start. Nothing waits for the editor.
class GioEditor : public Editor {
 public:
  void open(const QString& path) override;
};

}  // namespace ferrowend
