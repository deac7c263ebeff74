/*
 * Converts between UTF-16 text and Windows-1252 bytes. ASCII and 0xA0 to 0xFF map to themselves,
 * and the 32 characters for bytes 0x80 to 0x9F are found by a linear search of HighControls.
 */
#include "platform/CodePage1252.h"

namespace ferrowend::cp1252 {

std::optional<unsigned char> detail::fromUnicodeOutsideLatin1(char16_t ch) {
  for (unsigned i = 0; i < HighControls.size(); ++i) {
    // Index i stands for byte 0x80 + i, so the character at index 0, U+20AC, encodes as 0x80.
    if (HighControls[i] == ch) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

char* encodeInto(char* out, QStringView text) {
  const char16_t* at = text.utf16();
  const char16_t* const end = at + text.size();
  while (at != end) {
    const char16_t ch = *at++;
    // ASCII and the Latin-1 letters, nearly every character, stay in this loop.
    if (ch < 0x80 || static_cast<char16_t>(ch - 0xA0) < 0x60) [[likely]] {
      *out++ = static_cast<char>(ch);
      continue;
    }
    const std::optional<unsigned char> byte = detail::fromUnicodeOutsideLatin1(ch);
    // Bytes already put at out stay there; the caller learns only that the text did not fit the
    // page.
    if (!byte) return nullptr;
    *out++ = static_cast<char>(*byte);
  }
  return out;
}

QString decode(std::string_view bytes) {
  // Each byte gives exactly one character, so the string is sized once and filled in place.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  const auto& unicode = table().unicode;
  for (char c : bytes) *out++ = unicode[static_cast<unsigned char>(c)];
  return text;
}

QByteArray encode(QStringView text) {
  QByteArray bytes(text.size(), Qt::Uninitialized);
  char* out = bytes.data();
  for (QChar ch : text) *out++ = static_cast<char>(fromUnicode(ch.unicode()).value_or('?'));
  return bytes;
}

bool canEncode(QStringView text) {
  for (QChar ch : text) {
    if (!fromUnicode(ch.unicode())) return false;
  }
  return true;
}

}  // namespace ferrowend::cp1252
