#pragma once

#include <QString>

namespace ferrowend {

// Opens a file in the desktop's text editor. The outcome is not looked at and nothing waits for it.
class Editor {
 public:
  virtual ~Editor() = default;
  virtual void open(const QString& path) = 0;
};

}  // namespace ferrowend
