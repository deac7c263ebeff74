#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <string_view>

// Windows-1252, the single-byte code page that stands for the system's ANSI page. Its five unassigned
// bytes map to the C1 controls of the same value, so every byte decodes and decoding is reversible.
namespace ferrowend::cp1252 {

char16_t toUnicode(unsigned char byte);
// The byte for a character, or nothing when the code page lacks it.
std::optional<unsigned char> fromUnicode(char16_t ch);

QString decode(std::string_view bytes);
// Characters the code page lacks become "?".
QByteArray encode(QStringView text);
bool canEncode(QStringView text);

}  // namespace ferrowend::cp1252
