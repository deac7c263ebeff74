#pragma once

#include "platform/TextDecoder.h"
#include "search/ChunkView.h"

#include <QString>

#include <functional>
#include <memory>
#include <string_view>

namespace ferrowend {

using ChunkVisitor = std::function<void(const ChunkView&)>;

// Decodes text fed in pieces of any size into chunks of 65,536 characters (the last one shorter), as
// decoding it in one piece gives it.
class ChunkDecoder {
 public:
  static constexpr qsizetype ChunkSize = 65536;
  // Bytes decoded in one step.
  static constexpr std::size_t StepBytes = ChunkSize / 2;

  // `sentBefore`: chunks of the same text went out already, so an empty rest adds no empty chunk.
  // `dropFirstUnit`: the text's first unit went out already (the second half of a pair cut by a border).
  ChunkDecoder(std::unique_ptr<TextDecoder> decoder, const ChunkVisitor& visit, bool sentBefore = false,
               bool dropFirstUnit = false);

  void feed(std::string_view bytes);
  // The end of the text: the rest goes out, or one empty chunk when nothing went out at all.
  void finish();

 private:
  // Sends the full chunks of what was decoded up to `end`.
  void sendFull(char16_t* end);

  std::unique_ptr<TextDecoder> decoder_;
  const ChunkVisitor& visit_;
  bool sent_;
  bool dropFirstUnit_;
  QString pending_;
  qsizetype pendingSize_ = 0;
};

}  // namespace ferrowend
