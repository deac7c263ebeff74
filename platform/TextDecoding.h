#pragma once

#include "platform/TextDecoder.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <string_view>

// How file text is decoded: a byte-order mark names UTF-8 or UTF-16; a page that declares UTF-8 in its
// first 1,024 bytes is UTF-8, its broken sequences U+FFFD; bytes that are valid UTF-8 with at least one
// non-ASCII sequence are UTF-8; a page that declares another encoding that a converter reads is read in
// it; every other file is single-byte Windows-1252.
namespace ferrowend {

enum class TextEncoding { SingleByte, Utf8, Utf16LE, Utf16BE, Legacy };

// What a file's first bytes say of its encoding.
struct EncodingSign {
  // None: nothing, the bytes decide between UTF-8 and single-byte text. Utf8 and Utf16: a mark, or a
  // declaration; the text is decoded in that encoding whatever its bytes. Legacy: a declared encoding
  // that the file is read in unless it is valid UTF-8.
  enum class Kind { None, Utf8, Utf16LE, Utf16BE, Legacy };
  Kind kind = Kind::None;
  std::size_t bodyOffset = 0;  // bytes of the byte-order mark, which are not text
  std::string_view legacy;     // Kind::Legacy: the Encoding Standard's name of the encoding
};

// `head`: the file's first bytes, 1,024 of them or all of a smaller file.
EncodingSign ReadEncodingSign(std::string_view head);

struct DetectedEncoding {
  TextEncoding encoding;
  std::size_t bodyOffset;   // bytes of the byte-order mark, which are not text
  std::string_view legacy;  // TextEncoding::Legacy: the Encoding Standard's name of the encoding
};

DetectedEncoding DetectTextEncoding(std::string_view bytes);
// A decoder for text in the encoding; nullptr for single-byte text.
std::unique_ptr<TextDecoder> MakeTextDecoder(TextEncoding encoding, std::string_view legacy = {});
bool IsValidUtf8(std::string_view bytes);
// Whether the bytes are valid UTF-8 with at least one sequence beyond ASCII.
bool IsNonAsciiUtf8(std::string_view bytes);
// How many bytes from the start are ASCII.
std::size_t AsciiPrefixLength(std::string_view bytes);
// The length of the valid UTF-8 sequence that starts the bytes (a non-ASCII lead byte), or 0 when the
// bytes there are no valid sequence (or are cut off).
std::size_t Utf8SequenceLength(std::string_view bytes);
// The whole text under the rule above.
QString DecodeFileText(std::string_view bytes);

}  // namespace ferrowend
