#pragma once

#include "Random.h"
#include "Utf8Vocabulary.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ferrowend::bench {

// Writes HTML documents in UTF-8 as today's web serves them: ASCII markup (navigation, cards, lists,
// links, spans) around text in several scripts, LF line ends in 9 documents of 10 and CR LF in the rest,
// prose unwrapped in 2 of 5. The planted terms follow schedules over all bytes written by this writer, so
// many small documents carry the same rates as a few large ones.
class Utf8Writer {
 public:
  using Sink = std::function<void(std::string_view)>;

  Utf8Writer(std::uint64_t seed, Sink sink);

  // Writes a document that reaches `size` bytes give or take its closing tags.
  void writeDocument(std::uint64_t size);

 private:
  enum class Script { Latin, Accented, Cyrillic, Greek, Cjk };

  std::uint64_t written() const { return flushed_ + buffer_.size(); }
  void put(std::string_view text) { buffer_.append(text); }
  void put(char c) { buffer_.push_back(c); }
  void newline();
  void indent();
  void line(std::string_view text);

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
  void block(std::uint64_t end, int depth);
  void head();
  void navigation();
  void footer();

  Random random_;
  Sink sink_;
  const Utf8Vocabulary& words_;
  std::string buffer_;
  std::uint64_t flushed_ = 0;
  bool crlf_ = false;
  std::size_t wrapColumn_ = 0;  // 0: prose is not wrapped
  Script main_ = Script::Latin;
  int depth_ = 0;
  std::size_t column_ = 0;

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
};

}  // namespace ferrowend::bench
