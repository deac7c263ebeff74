#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ferrowend {

// Tells whether bytes fed in pieces of any size are valid UTF-8 (no overlong forms, no encoded
// surrogates, nothing beyond U+10FFFF) without keeping them, so a file of any size is checked in a
// small buffer. A sequence cut by the end of a piece is completed by the next piece.
class Utf8Validator {
 public:
  // The vectors the check works with: the widest the processor has (AVX-512, else AVX2, else the baseline
  // SSE2), or narrower ones, which tests compare. A width the processor lacks falls back to a narrower one.
  enum class Vectors { Widest, Avx2, Baseline };

  explicit Utf8Validator(Vectors vectors = Vectors::Widest) : vectors_(vectors) {}

  // False once the bytes so far can no longer be valid; more bytes change nothing then. With
  // `unitsPerBlock` (room for one entry per 64 bytes, the last block maybe shorter), the UTF-16 units
  // each 64 bytes of the piece count (each byte but a continuation byte starts one, a four-byte lead two),
  // as they come out of the check at no further cost; valid where the feed returns true.
  bool feed(std::string_view bytes, std::uint32_t* unitsPerBlock = nullptr);
  // Whether everything fed is valid UTF-8 with no sequence cut off at the end.
  bool finish() const { return valid_ && expected_ == 0; }
  bool valid() const { return valid_; }
  // The bytes at the end of what was fed that begin a sequence still waiting for the rest of it.
  std::size_t heldSize() const { return heldSize_; }

 private:
  // Continuation bytes owed by a sequence begun before, one bit per coming byte.
  std::uint64_t expected_ = 0;
  // A lead whose second byte has a narrower range and comes in the next piece, or 0.
  unsigned char pendingLead_ = 0;
  std::size_t heldSize_ = 0;
  bool valid_ = true;
  Vectors vectors_;
};

}  // namespace ferrowend
