#pragma once

#include "search/ChunkView.h"

#include <QString>
#include <QStringDecoder>

#include <functional>
#include <string>
#include <string_view>

namespace ferrowend {

using ChunkVisitor = std::function<void(const ChunkView&)>;

// Decodes UTF-8 or UTF-16 text fed in pieces of any size into chunks of 65,536 characters (the last one
// shorter). The text comes out as decoding it in one piece gives it: the decoder keeps no state between
// its steps, because each step ends where a sequence ends, and a sequence cut off by the end of the text
// gives U+FFFD for each of its bytes.
class ChunkDecoder {
 public:
  static constexpr qsizetype ChunkSize = 65536;
  // Bytes decoded in one step: the bytes are copied into a buffer of this size once.
  static constexpr std::size_t StepBytes = ChunkSize / 2;

  // `sentBefore`: chunks of the same text went out already, so an empty rest adds no empty chunk.
  // `dropFirstUnit`: the text's first unit went out already (the second half of a pair cut by a border).
  ChunkDecoder(QStringConverter::Encoding encoding, const ChunkVisitor& visit, bool sentBefore = false,
               bool dropFirstUnit = false);

  void feed(std::string_view bytes);
  // The end of the text: the rest goes out, or one empty chunk when nothing went out at all.
  void finish();

  // How much of a step can be decoded on its own when more bytes follow: the step without a sequence
  // that it cuts off.
  static std::size_t CompleteLength(QStringConverter::Encoding encoding, std::string_view step);

 private:
  void decode(std::string_view bytes);

  QStringConverter::Encoding encoding_;
  QStringDecoder decoder_;
  const ChunkVisitor& visit_;
  bool sent_;
  bool dropFirstUnit_;
  std::string staged_;
  QString pending_;
  qsizetype pendingSize_ = 0;
};

}  // namespace ferrowend
