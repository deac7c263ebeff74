/*
 * Detects a file's encoding and decodes the file. ReadEncodingSign looks for a byte-order mark,
 * then for a declaration. DetectTextEncoding trusts a mark or a Unicode declaration; otherwise it
 * picks UTF-8 when the whole text is valid UTF-8 beyond ASCII, then a declared legacy encoding,
 * then single-byte text. DecodeFileText decodes single-byte and UTF-16 text in one call, and the
 * rest through a chunk decoder fed the whole body at once.
 */
#include "platform/TextDecoding.h"

#include "platform/CodePage1252.h"
#include "platform/EncodingDeclaration.h"
#include "platform/LegacyDecoder.h"
#include "platform/Utf16Decoder.h"
#include "platform/Utf8Decoder.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ferrowend {
namespace {

bool startsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && bytes.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::size_t AsciiPrefixLength(std::string_view bytes) {
  std::size_t i = 0;
  // Reads eight bytes at a time: any high bit ends the fast loop, and the byte loop then finds the
  // exact first non-ASCII byte. memcpy avoids an unaligned read.
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

namespace {

// Length of the valid UTF-8 sequence starting at i (a non-ASCII lead byte), or 0 when it is invalid.
std::size_t sequenceLength(const unsigned char* s, std::size_t left) {
  auto cont = [&](std::size_t k) { return k < left && (s[k] & 0xC0) == 0x80; };
  const unsigned char lead = s[0];
  // C0 and C1 match no range, so they give 0, as do F5 and above and any lone continuation byte.
  if (lead >= 0xC2 && lead <= 0xDF) return cont(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (lead == 0xE0 && s[1] < 0xA0) return 0;   // overlong
    if (lead == 0xED && s[1] >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (lead == 0xF0 && s[1] < 0x90) return 0;   // overlong
    if (lead == 0xF4 && s[1] >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

// 0: invalid; 1: valid and pure ASCII; 2: valid with a non-ASCII sequence.
int classifyUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  bool sawNonAscii = false;
  std::size_t i = 0;
  while (true) {
    // Each turn skips an ASCII run and then checks one multi-byte sequence; the first invalid
    // sequence ends the scan with 0.
    i += AsciiPrefixLength(bytes.substr(i));
    if (i >= bytes.size()) break;
    const std::size_t length = sequenceLength(s + i, bytes.size() - i);
    if (length == 0) return 0;
    sawNonAscii = true;
    i += length;
  }
  return sawNonAscii ? 2 : 1;
}

}  // namespace

EncodingSign ReadEncodingSign(std::string_view head) {
  if (startsWith(head, "\xEF\xBB\xBF")) return {EncodingSign::Kind::Utf8, 3, {}};
  if (startsWith(head, "\xFF\xFE")) return {EncodingSign::Kind::Utf16LE, 2, {}};
  if (startsWith(head, "\xFE\xFF")) return {EncodingSign::Kind::Utf16BE, 2, {}};
  const std::optional<std::string_view> declared = DeclaredEncoding(head);
  if (!declared) return {};
  if (*declared == "utf-8") return {EncodingSign::Kind::Utf8, 0, {}};
  if (*declared == "utf-16le") return {EncodingSign::Kind::Utf16LE, 0, {}};
  if (*declared == "utf-16be") return {EncodingSign::Kind::Utf16BE, 0, {}};
  // An encoding without a converter here counts as none declared.
  if (LegacyDecoder::available(*declared)) return {EncodingSign::Kind::Legacy, 0, *declared};
  return {};
}

DetectedEncoding DetectTextEncoding(std::string_view bytes) {
  // Only the first DeclarationReach bytes are searched for a mark or declaration; a shorter file
  // is passed whole.
  const EncodingSign sign = ReadEncodingSign(bytes.substr(0, std::min(bytes.size(), DeclarationReach)));
  switch (sign.kind) {
    case EncodingSign::Kind::Utf8:
      return {TextEncoding::Utf8, sign.bodyOffset, {}};
    case EncodingSign::Kind::Utf16LE:
      return {TextEncoding::Utf16LE, sign.bodyOffset, {}};
    case EncodingSign::Kind::Utf16BE:
      return {TextEncoding::Utf16BE, sign.bodyOffset, {}};
    case EncodingSign::Kind::None:
    case EncodingSign::Kind::Legacy:
      break;
  }
  // A legacy declaration gives way to valid non-ASCII UTF-8. ASCII-only bytes that declare a
  // legacy encoding decode in it, but adding one é as C3 A9 makes them UTF-8.
  if (classifyUtf8(bytes) == 2) return {TextEncoding::Utf8, 0, {}};
  if (sign.kind == EncodingSign::Kind::Legacy) return {TextEncoding::Legacy, 0, sign.legacy};
  return {TextEncoding::SingleByte, 0, {}};
}

std::unique_ptr<TextDecoder> MakeTextDecoder(TextEncoding encoding, std::string_view legacy) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return std::make_unique<Utf8Decoder>();
    case TextEncoding::Utf16LE:
      return std::make_unique<Utf16Decoder>(false);
    case TextEncoding::Utf16BE:
      return std::make_unique<Utf16Decoder>(true);
    case TextEncoding::Legacy:
      return LegacyDecoder::open(legacy);
    case TextEncoding::SingleByte:
      break;
  }
  return nullptr;
}

bool IsValidUtf8(std::string_view bytes) {
  return classifyUtf8(bytes) != 0;
}

bool IsNonAsciiUtf8(std::string_view bytes) {
  return classifyUtf8(bytes) == 2;
}

std::size_t Utf8SequenceLength(std::string_view bytes) {
  // sequenceLength reads the first byte without a size check, so empty input is answered here with
  // 0.
  return bytes.empty() ? 0
                       : sequenceLength(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

QString DecodeFileText(std::string_view bytes) {
  const DetectedEncoding detected = DetectTextEncoding(bytes);
  // Only a byte-order mark sets bodyOffset; a declaration leaves it at 0, so declared text decodes
  // from its first byte.
  const std::string_view body = bytes.substr(detected.bodyOffset);
  if (detected.encoding == TextEncoding::SingleByte) return cp1252::decode(body);
  if (detected.encoding == TextEncoding::Utf16LE || detected.encoding == TextEncoding::Utf16BE) {
    // Qt's decoder, beside the one that serves chunks. The mark is already dropped; a second one belongs
    // to the text. Stateless: a sequence cut off by the end of the file gives U+FFFD, as it does inside.
    QStringDecoder decoder(
        detected.encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
        QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    // Qt 6.4 keeps a lone UTF-16 byte as state even when told not to; an odd last byte is a broken unit.
    const bool oddByte = body.size() % 2 == 1;
    // For example, a 5-byte body decodes 4 bytes into 2 units, and the fifth byte becomes U+FFFD.
    QString text = decoder.decode(QByteArrayView(body.data(), static_cast<qsizetype>(body.size() - oddByte)));
    if (oddByte) text.append(QChar::ReplacementCharacter);
    return text;
  }
  // Only Utf8 and Legacy get here, because SingleByte, the one kind that gets nullptr from
  // MakeTextDecoder, returned above.
  const std::unique_ptr<TextDecoder> decoder = MakeTextDecoder(detected.encoding, detected.legacy);
  // The buffer is sized to the decoder's maxUnits bound and later truncated to what was written; a
  // 10-byte UTF-8 body reserves 13 units.
  QString text(static_cast<qsizetype>(decoder->maxUnits(body.size())), Qt::Uninitialized);
  char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
  char16_t* end = decoder->decode(body, begin);
  // Must follow decode, since it flushes the bytes that decode held back at the end of the body.
  end = decoder->finish(end);
  text.truncate(end - begin);
  return text;
}

}  // namespace ferrowend
