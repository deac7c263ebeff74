#include "platform/LegacyDecoder.h"

#include "platform/TextDecoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <iterator>
#include <map>
#include <mutex>
#include <optional>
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

UConverter* openConverter(std::string_view encoding) {
  if (!isLegacy(encoding)) return nullptr;
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(converterName(encoding).c_str(), &error);
  if (U_FAILURE(error) || !converter) return nullptr;
  ucnv_setToUCallBack(converter, replaceBroken, nullptr, nullptr, nullptr, &error);
  if (U_FAILURE(error)) {
    ucnv_close(converter);
    return nullptr;
  }
  return converter;
}

// The units the converter gives the bytes; `flush` ends the text, a sequence left open giving U+FFFD.
char16_t* convert(UConverter* converter, std::string_view bytes, char16_t* out, std::size_t room,
                  bool flush) {
  const char* source = bytes.data();
  UChar* target = reinterpret_cast<UChar*>(out);
  UErrorCode error = U_ZERO_ERROR;
  ucnv_toUnicode(converter, &target, target + room, &source, source + bytes.size(), nullptr, flush, &error);
  return reinterpret_cast<char16_t*>(target);
}

// Each ASCII byte on its own: the character the converter gives it, and whether it is that byte's.
LegacyDecoder::AsciiReading readAscii(UConverter* converter) {
  LegacyDecoder::AsciiReading reading;
  std::array<int, 128> from{};
  from.fill(-1);
  bool permutation = true;
  for (unsigned byte = 0; byte < 128; ++byte) {
    const char in = static_cast<char>(byte);
    char16_t out[8];
    const char16_t* end = convert(converter, std::string_view(&in, 1), out, std::size(out), true);
    if (end - out == 1 && out[0] < 128 && from[out[0]] < 0) {
      from[out[0]] = static_cast<int>(byte);
    } else {
      permutation = false;
    }
    reading.neutral[byte] = end - out == 1 && out[0] == byte;
  }
  if (permutation) {
    for (unsigned unit = 0; unit < 128; ++unit) {
      reading.units[unit] = static_cast<char16_t>(from[unit]);
      reading.fixes = reading.fixes || from[unit] != static_cast<int>(unit);
      reading.neutral[unit] = true;
    }
  }
  for (const bool neutral : reading.neutral) reading.allNeutral = reading.allNeutral && neutral;
  return reading;
}

// The ASCII reading of each encoding asked for so far, or none when it has no converter. Pages of a
// search mostly share their encoding, so each is looked into once.
const LegacyDecoder::AsciiReading* asciiReadingOf(std::string_view encoding) {
  static std::mutex mutex;
  static std::map<std::string, std::optional<LegacyDecoder::AsciiReading>, std::less<>> readings;
  const std::lock_guard lock(mutex);
  auto found = readings.find(encoding);
  if (found == readings.end()) {
    std::optional<LegacyDecoder::AsciiReading> reading;
    if (UConverter* converter = openConverter(encoding)) {
      reading = readAscii(converter);
      ucnv_close(converter);
    }
    found = readings.emplace(std::string(encoding), reading).first;
  }
  return found->second ? &*found->second : nullptr;
}

}  // namespace

bool LegacyDecoder::available(std::string_view encoding) {
  return asciiReadingOf(encoding) != nullptr;
}

std::unique_ptr<LegacyDecoder> LegacyDecoder::open(std::string_view encoding) {
  const AsciiReading* ascii = asciiReadingOf(encoding);
  if (!ascii) return nullptr;
  UConverter* converter = openConverter(encoding);
  if (!converter) return nullptr;
  return std::unique_ptr<LegacyDecoder>(new LegacyDecoder(converter, *ascii));
}

LegacyDecoder::LegacyDecoder(UConverter* converter, const AsciiReading& ascii)
    : converter_(converter), ascii_(ascii) {}

LegacyDecoder::~LegacyDecoder() {
  ucnv_close(converter_);
}

char16_t* LegacyDecoder::decode(std::string_view bytes, char16_t* out) {
  return fixed(out, convert(converter_, bytes, out, maxUnits(bytes.size()), false));
}

char16_t* LegacyDecoder::finish(char16_t* out) {
  return fixed(out, convert(converter_, {}, out, maxUnits(0), true));
}

char16_t* LegacyDecoder::fixed(char16_t* begin, char16_t* end) const {
  if (ascii_.fixes) {
    for (char16_t* unit = begin; unit < end; ++unit) {
      if (*unit < 128) *unit = ascii_.units[*unit];
    }
  }
  return end;
}

std::size_t LegacyDecoder::neutralPrefixLength(std::string_view bytes) const {
  const std::size_t ascii = AsciiPrefixLength(bytes);
  if (ascii_.allNeutral) return ascii;
  std::size_t at = 0;
  while (at < ascii && ascii_.neutral[static_cast<unsigned char>(bytes[at])]) ++at;
  return at;
}

}  // namespace ferrowend
