/*
 * Implements the shared writer machinery. Text collects in one buffer, which newline hands to the
 * sink once it reaches FlushBytes. nest ends the opening tag and recurses through the subclass's
 * block to fill the element.
 */
#include "MarkupWriter.h"

#include <utility>

namespace ferrowend::bench {
namespace {

constexpr std::size_t FlushBytes = 1 << 20;

}  // namespace

MarkupWriter::MarkupWriter(std::uint64_t seed, Sink sink) : random_(seed), sink_(std::move(sink)) {
  // Flushing happens only at line ends, so the buffer can grow past FlushBytes by part of a line;
  // the extra room is reserved for that overshoot.
  buffer_.reserve(FlushBytes + 64 * 1024);
}

void MarkupWriter::newline() {
  put(lineEnd());
  column_ = 0;
  if (buffer_.size() >= FlushBytes) flush();
}

void MarkupWriter::indent() {
  buffer_.append(static_cast<std::size_t>(depth_) * 2, ' ');
  column_ = static_cast<std::size_t>(depth_) * 2;
}

void MarkupWriter::line(std::string_view text) {
  indent();
  put(text);
  newline();
}

void MarkupWriter::nest(std::uint64_t end, int depth, std::string_view closingTag) {
  put('>');
  newline();
  ++depth_;
  const auto children = random_.between(1, 4);
  // The check against end stops adding children once the document is full, so an element can hold
  // fewer blocks than were drawn.
  for (std::uint64_t i = 0; i < children && written() < end; ++i) block(end, depth + 1);
  --depth_;
  line(closingTag);
}

void MarkupWriter::flush() {
  sink_(buffer_);
  flushed_ += buffer_.size();
  buffer_.clear();
}

}  // namespace ferrowend::bench
