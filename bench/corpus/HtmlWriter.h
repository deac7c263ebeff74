#pragma once

#include "MarkupWriter.h"
#include "Vocabulary.h"

#include <cstdint>
#include <string_view>

namespace ferrowend::bench {

// Writes HTML-like documents in Windows-1252: nested blocks, tables dense with cells, prose, attributes,
// CR LF, LF or mixed line ends. The planted terms follow schedules over all bytes written by this
// writer, so many small documents carry the same rates as one large one.
class HtmlWriter final : private MarkupWriter {
 public:
  using MarkupWriter::Sink;

  HtmlWriter(std::uint64_t seed, Sink sink);

  // Writes a document that reaches `size` bytes give or take its closing tags.
  void writeDocument(std::uint64_t size);

 private:
  enum class LineEnds { CrLf, Lf, Mixed };

  void pickLineEnds();
  std::string_view lineEnd() override;

  void word(bool capital);
  void sentence();
  void attributes();
  void cellContent(bool legacy);
  void table(std::uint64_t end);
  void paragraph();
  void list();
  void heading();
  void block(std::uint64_t end, int depth) override;
  void head();

  const Vocabulary& words_;
  LineEnds lineEnds_ = LineEnds::CrLf;

  // Exact-case "<td" written so far; tables are chosen while this lags its target rate.
  double tags_ = 0;
  // Byte positions at which the next planted spelling goes in with the next word.
  double nextRare_ = 0;
  double nextRareOther_ = 0;
  double nextCommon_ = 0;
  double nextCommonOther_ = 0;
};

}  // namespace ferrowend::bench
