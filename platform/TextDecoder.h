#pragma once

#include <cstddef>
#include <string_view>

namespace ferrowend {

// Decodes text fed in pieces of any size to UTF-16 as decoding it in one piece would: a sequence cut by
// the end of a piece is completed by the next one, and each broken sequence gives U+FFFD.
class TextDecoder {
 public:
  virtual ~TextDecoder() = default;

  // The most units that feeding `bytes` may write, counting what is held from the pieces before.
  virtual std::size_t maxUnits(std::size_t bytes) const = 0;
  // Writes the units of `bytes` at `out`; returns their end.
  virtual char16_t* decode(std::string_view bytes, char16_t* out) = 0;
  // The end of the text: a sequence still open gives U+FFFD. Writes at most maxUnits(0) units.
  virtual char16_t* finish(char16_t* out) = 0;
};

}  // namespace ferrowend
