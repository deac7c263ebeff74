#pragma once

#include <cstddef>
#include <string_view>

namespace ferrowend {

// Tells whether bytes fed in pieces of any size are valid UTF-8 (no overlong forms, no encoded
// surrogates, nothing beyond U+10FFFF) without keeping them, so a file of any size is checked in a
// small buffer. A sequence cut by the end of a piece waits (at most three bytes) for the next piece.
class Utf8Validator {
 public:
  // False once the bytes so far can no longer be valid; more bytes change nothing then.
  bool feed(std::string_view bytes);
  // Whether everything fed is valid UTF-8 with no sequence cut off at the end.
  bool finish() const { return valid_ && heldSize_ == 0; }
  bool valid() const { return valid_; }

 private:
  unsigned char held_[4] = {};
  std::size_t heldSize_ = 0;
  bool valid_ = true;
};

}  // namespace ferrowend
