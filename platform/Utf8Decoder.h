#pragma once

#include "platform/TextDecoder.h"

namespace ferrowend {

// UTF-8 as the WHATWG Encoding Standard decodes it: each maximal subpart of a broken sequence (the
// longest start of a valid sequence, or else one byte) gives one U+FFFD, and a sequence cut off by the
// end of the text gives one. Qt's decoder gives one per byte instead.
class Utf8Decoder : public TextDecoder {
 public:
  std::size_t maxUnits(std::size_t bytes) const override { return bytes + 3; }
  char16_t* decode(std::string_view bytes, char16_t* out) override;
  char16_t* finish(char16_t* out) override;

 private:
  // The start of a sequence that the piece before ended in (at most three bytes).
  unsigned char held_[4] = {};
  std::size_t heldSize_ = 0;
};

}  // namespace ferrowend
