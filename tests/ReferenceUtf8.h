#pragma once

#include <QString>

#include <string_view>

namespace ferrowend::testing {

// The WHATWG Encoding Standard's UTF-8 decoder, step for step as the standard writes it (one byte at a
// time, with its code point, bytes seen, bytes needed and boundaries), to check the program's own.
inline QString ReferenceUtf8Decode(std::string_view bytes) {
  QString text;
  char32_t codePoint = 0;
  int bytesSeen = 0;
  int bytesNeeded = 0;
  unsigned lowerBoundary = 0x80;
  unsigned upperBoundary = 0xBF;
  const auto emit = [&](char32_t c) {
    if (c < 0x10000) {
      text.append(QChar(static_cast<char16_t>(c)));
    } else {
      text.append(QChar(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10))));
      text.append(QChar(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))));
    }
  };
  std::size_t at = 0;
  while (true) {
    if (at == bytes.size()) {
      // End of queue: a sequence still open is an error.
      if (bytesNeeded != 0) emit(0xFFFD);
      return text;
    }
    const unsigned byte = static_cast<unsigned char>(bytes[at++]);
    if (bytesNeeded == 0) {
      if (byte <= 0x7F) {
        emit(byte);
      } else if (byte >= 0xC2 && byte <= 0xDF) {
        bytesNeeded = 1;
        codePoint = byte & 0x1F;
      } else if (byte >= 0xE0 && byte <= 0xEF) {
        if (byte == 0xE0) lowerBoundary = 0xA0;
        if (byte == 0xED) upperBoundary = 0x9F;
        bytesNeeded = 2;
        codePoint = byte & 0xF;
      } else if (byte >= 0xF0 && byte <= 0xF4) {
        if (byte == 0xF0) lowerBoundary = 0x90;
        if (byte == 0xF4) upperBoundary = 0x8F;
        bytesNeeded = 3;
        codePoint = byte & 0x7;
      } else {
        emit(0xFFFD);
      }
      continue;
    }
    if (byte < lowerBoundary || byte > upperBoundary) {
      // The byte is restored to the queue and read again.
      codePoint = 0;
      bytesNeeded = 0;
      bytesSeen = 0;
      lowerBoundary = 0x80;
      upperBoundary = 0xBF;
      --at;
      emit(0xFFFD);
      continue;
    }
    lowerBoundary = 0x80;
    upperBoundary = 0xBF;
    codePoint = codePoint << 6 | (byte & 0x3F);
    if (++bytesSeen != bytesNeeded) continue;
    emit(codePoint);
    codePoint = 0;
    bytesNeeded = 0;
    bytesSeen = 0;
  }
}

}  // namespace ferrowend::testing
