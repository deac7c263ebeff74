#include "BenchText.h"

#include "HtmlWriter.h"
#include "platform/CodePage1252.h"

namespace ferrowend::bench {

BenchText::BenchText() {
  constexpr std::size_t Total = ChunkSize * ChunkCount;
  HtmlWriter writer(7, [this](std::string_view piece) { bytes_.append(piece); });
  // A little extra, since a document may end a few bytes short of its size.
  writer.writeDocument(Total + ChunkSize);
  bytes_.resize(Total);
  for (std::size_t at = 0; at < Total; at += ChunkSize) {
    const std::string_view chunk = std::string_view(bytes_).substr(at, ChunkSize);
    byteChunks_.push_back(chunk);
    unicodeChunks_.push_back(cp1252::decode(chunk));
  }
}

const BenchText& BenchText::instance() {
  static const BenchText text;
  return text;
}

}  // namespace ferrowend::bench
