#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

// How file text is decoded: a byte-order mark names UTF-8 or UTF-16; bytes that are valid UTF-8 with at
// least one non-ASCII sequence are UTF-8; every other file is single-byte Windows-1252.
namespace ferrowend {

enum class TextEncoding { SingleByte, Utf8, Utf16LE, Utf16BE };

struct DetectedEncoding {
  TextEncoding encoding;
  std::size_t bodyOffset;  // bytes of the byte-order mark, which are not text
};

DetectedEncoding DetectTextEncoding(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
// How many bytes from the start are ASCII.
std::size_t AsciiPrefixLength(std::string_view bytes);
// The length of the valid UTF-8 sequence that starts the bytes (a non-ASCII lead byte), or 0 when the
// bytes there are no valid sequence (or are cut off).
std::size_t Utf8SequenceLength(std::string_view bytes);
// The whole text under the rule above.
QString DecodeFileText(std::string_view bytes);

}  // namespace ferrowend
