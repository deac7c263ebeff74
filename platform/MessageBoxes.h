#pragma once

#include <QString>

namespace ferrowend {

// Plain message boxes with the application title. The texts are the program's own, CR CR included;
// only their display turns line endings into line breaks.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // A box with an OK button; returns when the user has pressed it.
  virtual void showMessage(const QString& text) = 0;
};

}  // namespace ferrowend
