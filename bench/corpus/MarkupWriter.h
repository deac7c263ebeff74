#pragma once

#include "Random.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ferrowend::bench {

// What the corpus writers have in common: the document buffered and handed to the sink a MiB at a time,
// indented lines, and elements that hold further blocks. Line ends, wrapping and what goes between the
// tags stay with each writer, since they are what sets one corpus apart from the other.
class MarkupWriter {
 public:
  using Sink = std::function<void(std::string_view)>;

 protected:
  MarkupWriter(std::uint64_t seed, Sink sink);
  ~MarkupWriter() = default;

  std::uint64_t written() const { return flushed_ + buffer_.size(); }
  void put(std::string_view text) { buffer_.append(text); }
  void put(char c) { buffer_.push_back(c); }
  void newline();
  void indent();
  void line(std::string_view text);
  // Ends the opening tag the caller has begun, then fills the element with 1 to 4 blocks while the
  // document has room, one level deeper.
  void nest(std::uint64_t end, int depth, std::string_view closingTag);
  // Hands the rest of the document to the sink.
  void flush();

  // Drawn right as each line ends, so a writer may mix its line ends.
  virtual std::string_view lineEnd() = 0;
  virtual void block(std::uint64_t end, int depth) = 0;

  Random random_;
  int depth_ = 0;
  std::size_t column_ = 0;  // bytes since the line began, for wrapping

 private:
  Sink sink_;
  std::string buffer_;
  std::uint64_t flushed_ = 0;
};

}  // namespace ferrowend::bench
