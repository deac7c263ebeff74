#include "BenchText.h"

#include "HtmlWriter.h"
#include "platform/CodePage1252.h"

namespace ferrowend::bench {

BenchText::BenchText(std::size_t chunkCount, bool decode) {
  const std::size_t total = ChunkSize * chunkCount;
  HtmlWriter writer(7, [this](std::string_view piece) { bytes_.append(piece); });
  // A little extra, since a document may end a few bytes short of its size.
  writer.writeDocument(total + ChunkSize);
  bytes_.resize(total);
  for (std::size_t at = 0; at < total; at += ChunkSize) {
    const std::string_view chunk = std::string_view(bytes_).substr(at, ChunkSize);
    byteChunks_.push_back(chunk);
    if (decode) unicodeChunks_.push_back(cp1252::decode(chunk));
  }
}

const BenchText& BenchText::instance() {
  static const BenchText text(32, true);
  return text;
}

const BenchText& BenchText::large() {
  static const BenchText text(1024, false);
  return text;
}

}  // namespace ferrowend::bench
