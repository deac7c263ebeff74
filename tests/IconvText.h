#pragma once

#include <QString>

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace ferrowend::testing {

// Converts with the C library's iconv, a converter of its own beside the program's; nothing when iconv
// lacks either encoding or cannot convert every byte.
inline std::optional<std::string> IconvConvert(std::string_view bytes, const char* from, const char* to) {
  const iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(bytes);
  std::string out(4 * in.size() + 16, '\0');
  char* inAt = in.data();
  std::size_t inLeft = in.size();
  char* outAt = out.data();
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
  const bool whole = done != static_cast<std::size_t>(-1) &&
                     iconv(converter, nullptr, nullptr, &outAt, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  if (!whole) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

// The text of bytes in an encoding, as iconv decodes them.
inline std::optional<QString> IconvDecode(std::string_view bytes, const char* from) {
  const std::optional<std::string> utf8 = IconvConvert(bytes, from, "UTF-8");
  if (!utf8) return std::nullopt;
  return QString::fromUtf8(utf8->data(), static_cast<qsizetype>(utf8->size()));
}

}  // namespace ferrowend::testing
