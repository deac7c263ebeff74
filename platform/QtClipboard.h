#pragma once

#include "platform/Clipboard.h"

namespace ferrowend {

// The system clipboard through QClipboard: the plain text, and an HTML form made when a program asks.
class QtClipboard : public Clipboard {
 public:
  bool clear() override;
  bool setText(const QByteArray& utf8Text, std::function<QByteArray()> html) override;
};

}  // namespace ferrowend
