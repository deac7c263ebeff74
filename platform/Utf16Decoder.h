#pragma once

#include "platform/TextDecoder.h"

namespace ferrowend {

// UTF-16 in either byte order. Its units are kept as they are, a surrogate without its partner too; a
// lone byte at the end of the text gives U+FFFD.
class Utf16Decoder : public TextDecoder {
 public:
  explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}

  std::size_t maxUnits(std::size_t bytes) const override { return bytes / 2 + 1; }
  char16_t* decode(std::string_view bytes, char16_t* out) override;
  char16_t* finish(char16_t* out) override;

 private:
  bool bigEndian_;
  // The first byte of a unit that the piece before ended in.
  int heldByte_ = -1;
};

}  // namespace ferrowend
