#pragma once

#include "MarkupWriter.h"
#include "Utf8Vocabulary.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ferrowend::bench {

// Writes HTML documents in UTF-8 as today's web serves them: ASCII markup (navigation, cards, lists,
// links, spans) around text in several scripts, LF line ends in 9 documents of 10 and CR LF in the rest,
// prose unwrapped in 2 of 5. The planted terms follow schedules over all bytes written by this writer, so
// many small documents carry the same rates as a few large ones.
class Utf8Writer final : private MarkupWriter {
 public:
  using MarkupWriter::Sink;

  // Where the rare term goes: on a schedule over all bytes written, like the other planted terms, or only
  // into the documents that are given spellings of it.
  enum class RareTerm { ByBytes, ByDocument };

  Utf8Writer(std::uint64_t seed, Sink sink, RareTerm rareTerm = RareTerm::ByBytes);

  // Writes a document that reaches `size` bytes give or take its closing tags, holding `rareWords` more
  // spellings of the rare term spread over it. A document too small for a page's header and footer is a
  // stub: its head and a paragraph.
  void writeDocument(std::uint64_t size, unsigned rareWords = 0);

 private:
  enum class Script { Latin, Accented, Cyrillic, Greek, Cjk };

  std::string_view lineEnd() override;

  std::string_view plantedOrNull();
  std::string_view plainWord(Script script);
  std::string nextWord(Script script, bool first);
  void word(Script script, bool first);
  void bareWord(Script script, bool first);
  void sentence(Script script);
  Script pickScript();
  void attributes();
  void link(Script script);
  void paragraph(Script script);
  void heading(Script script);
  void list(Script script);
  void card(Script script);
  void table(Script script);
  void block(std::uint64_t end, int depth) override;
  std::string_view language();
  void head();
  void stub(std::uint64_t end);
  void navigation();
  void footer();

  const Utf8Vocabulary& words_;
  bool crlf_ = false;
  std::size_t wrapColumn_ = 0;  // 0: prose is not wrapped
  Script main_ = Script::Latin;

  // Exact-case "<span" written so far; words are wrapped in spans while this lags its target rate.
  double spans_ = 0;
  // Byte positions at which the next planted spelling goes in with the next word.
  double nextRare_ = 0;
  double nextRareOther_ = 0;
  double nextCommon_ = 0;
  double nextCommonOther_ = 0;
  double nextCased_ = 0;
  double nextCasedOther_ = 0;
  double nextCaseless_ = 0;
  double nextTagOther_ = 0;
  // The rare spellings the document being written still holds: the next is due at the start of its share
  // of the document plus a part of that share drawn at random.
  unsigned rareLeft_ = 0;
  unsigned rarePlaced_ = 0;
  double rareShare_ = 0;
  double documentStart_ = 0;
  double nextDocumentRare_ = 0;
};

}  // namespace ferrowend::bench
