#pragma once

#include <QByteArray>

#include <functional>

namespace ferrowend {

// The system clipboard. Each call is one attempt; false when the clipboard was busy.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual bool clear() = 0;
  // Plain text as UTF-8, and an HTML form made only when a program asks for it (none when empty).
  virtual bool setText(const QByteArray& utf8Text, std::function<QByteArray()> html) = 0;
};

}  // namespace ferrowend
