#pragma once

#include <QString>

namespace ferrowend {

// Questions to the user, with the application title.
class Prompts {
 public:
  virtual ~Prompts() = default;
  // The typed text; the empty text on Cancel.
  virtual QString inputBox(const QString& prompt, const QString& defaultText) = 0;
  // A Yes / No box; true for Yes.
  virtual bool askYesNo(const QString& text) = 0;
};

}  // namespace ferrowend
