#pragma once

#include "platform/TextDecoder.h"

#include <array>
#include <memory>
#include <string_view>

struct UConverter;

namespace ferrowend {

// A legacy encoding of the Encoding Standard (Shift_JIS, EUC-KR, KOI8-R, windows-1251...) decoded by
// ICU's converters. Each byte sequence the encoding does not map gives U+FFFD.
class LegacyDecoder : public TextDecoder {
 public:
  // The decoder of an encoding by its Encoding Standard name, or nullptr when ICU has no converter for it
  // (or the name is not of a legacy encoding).
  static std::unique_ptr<LegacyDecoder> open(std::string_view encoding);
  // Whether open() gives a decoder, without making one.
  static bool available(std::string_view encoding);
  ~LegacyDecoder() override;
  LegacyDecoder(const LegacyDecoder&) = delete;
  LegacyDecoder& operator=(const LegacyDecoder&) = delete;

  std::size_t maxUnits(std::size_t bytes) const override { return 2 * bytes + 32; }
  char16_t* decode(std::string_view bytes, char16_t* out) override;
  char16_t* finish(char16_t* out) override;

  // How many bytes from the start are ASCII bytes that this encoding reads as the same characters, one
  // by one, whatever came before them and leaving nothing pending: all ASCII but in ISO-2022-JP, whose
  // escape sequences switch it to other characters.
  std::size_t neutralPrefixLength(std::string_view bytes) const;

  // How a converter reads ASCII, found once for each encoding.
  struct AsciiReading {
    // Units below 0x80 as ICU gives them, put back where the Encoding Standard has them: ICU's IBM
    // tables (Shift_JIS, IBM866) swap three control characters.
    std::array<char16_t, 128> units{};
    bool fixes = false;
    std::array<bool, 128> neutral{};
    bool allNeutral = true;
  };

 private:
  LegacyDecoder(UConverter* converter, const AsciiReading& ascii);
  // Puts back the ASCII units ICU moved, in [begin, end); returns end.
  char16_t* fixed(char16_t* begin, char16_t* end) const;

  UConverter* converter_;
  const AsciiReading& ascii_;
};

}  // namespace ferrowend
