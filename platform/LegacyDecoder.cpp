#include "platform/LegacyDecoder.h"

#include "platform/TextDecoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <string>

namespace ferrowend {
namespace {

// ICU's converter for an encoding of the Encoding Standard, where its own alias of the same name reads
// differently: Big5 as the Standard has it is HKSCS, GBK reads 0x80 as the euro sign, Shift_JIS is
// Windows-31J, EUC-KR is the Windows code page 949.
std::string converterName(std::string_view encoding) {
  static constexpr std::pair<std::string_view, std::string_view> Renamed[] = {
      {"big5", "Big5-HKSCS"},    {"gbk", "windows-936"},         {"shift_jis", "windows-31j"},
      {"euc-kr", "windows-949"}, {"iso-8859-8-i", "ISO-8859-8"},
  };
  for (const auto& [name, icu] : Renamed) {
    if (encoding == name) return std::string(icu);
  }
  return std::string(encoding);
}

// Not decoded here: UTF-8 and UTF-16 have decoders of their own, windows-1252 is read one byte per
// character, and the replacement encoding stands for encodings a page must not be read in.
bool isLegacy(std::string_view encoding) {
  return !encoding.empty() && encoding != "utf-8" && encoding != "utf-16le" && encoding != "utf-16be" &&
         encoding != "windows-1252" && encoding != "x-user-defined" && encoding != "replacement";
}

// Every sequence the converter cannot map becomes U+FFFD; ICU's own choice is U+001A for some tables.
void replaceBroken(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                   UConverterCallbackReason reason, UErrorCode* error) {
  if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR) return;
  *error = U_ZERO_ERROR;
  const UChar replacement = 0xFFFD;
  ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
}

}  // namespace

std::unique_ptr<LegacyDecoder> LegacyDecoder::open(std::string_view encoding) {
  if (!isLegacy(encoding)) return nullptr;
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(converterName(encoding).c_str(), &error);
  if (U_FAILURE(error) || !converter) return nullptr;
  ucnv_setToUCallBack(converter, replaceBroken, nullptr, nullptr, nullptr, &error);
  if (U_FAILURE(error)) {
    ucnv_close(converter);
    return nullptr;
  }
  return std::unique_ptr<LegacyDecoder>(new LegacyDecoder(converter));
}

LegacyDecoder::LegacyDecoder(UConverter* converter) : converter_(converter) {
  // Each ASCII byte on its own: the character ICU gives it, and whether it is that byte's.
  std::array<int, 128> from{};
  from.fill(-1);
  bool permutation = true;
  for (unsigned byte = 0; byte < 128; ++byte) {
    const char in = static_cast<char>(byte);
    char16_t out[8];
    const char16_t* end = convert(std::string_view(&in, 1), out, true);
    if (end - out == 1 && out[0] < 128 && from[out[0]] < 0) {
      from[out[0]] = static_cast<int>(byte);
    } else {
      permutation = false;
    }
    neutral_[byte] = end - out == 1 && out[0] == byte;
  }
  if (permutation) {
    for (unsigned unit = 0; unit < 128; ++unit) {
      asciiUnits_[unit] = static_cast<char16_t>(from[unit]);
      fixesAscii_ = fixesAscii_ || from[unit] != static_cast<int>(unit);
      neutral_[unit] = true;
    }
  }
  for (const bool isNeutral : neutral_) allAsciiNeutral_ = allAsciiNeutral_ && isNeutral;
}

LegacyDecoder::~LegacyDecoder() {
  ucnv_close(converter_);
}

char16_t* LegacyDecoder::convert(std::string_view bytes, char16_t* out, bool flush) {
  const char* source = bytes.data();
  UChar* target = reinterpret_cast<UChar*>(out);
  UErrorCode error = U_ZERO_ERROR;
  // maxUnits leaves room for everything, so the converter never stops for want of it.
  ucnv_toUnicode(converter_, &target, target + maxUnits(bytes.size()), &source, source + bytes.size(),
                 nullptr, flush, &error);
  char16_t* const end = reinterpret_cast<char16_t*>(target);
  if (fixesAscii_) {
    for (char16_t* unit = out; unit < end; ++unit) {
      if (*unit < 128) *unit = asciiUnits_[*unit];
    }
  }
  return end;
}

char16_t* LegacyDecoder::decode(std::string_view bytes, char16_t* out) {
  return convert(bytes, out, false);
}

char16_t* LegacyDecoder::finish(char16_t* out) {
  return convert({}, out, true);
}

std::size_t LegacyDecoder::neutralPrefixLength(std::string_view bytes) const {
  const std::size_t ascii = AsciiPrefixLength(bytes);
  if (allAsciiNeutral_) return ascii;
  std::size_t at = 0;
  while (at < ascii && neutral_[static_cast<unsigned char>(bytes[at])]) ++at;
  return at;
}

}  // namespace ferrowend
