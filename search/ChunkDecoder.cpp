/*
 * Decoded UTF-16 collects in one buffer: feed decodes a step of bytes straight after the pending
 * units, sendFull hands out each full chunk and moves the rest to the front, and finish flushes
 * the decoder and sends what remains.
 */
#include "search/ChunkDecoder.h"

#include <algorithm>

namespace ferrowend {

ChunkDecoder::ChunkDecoder(std::unique_ptr<TextDecoder> decoder, const ChunkVisitor& visit, bool sentBefore,
                           bool dropFirstUnit)
    : decoder_(std::move(decoder)), visit_(visit), sent_(sentBefore), dropFirstUnit_(dropFirstUnit) {
  // Pending text stays under a chunk after each sendFull, so this size holds it plus everything
  // one step can decode.
  pending_ = QString(ChunkSize + static_cast<qsizetype>(decoder_->maxUnits(StepBytes)), Qt::Uninitialized);
}

void ChunkDecoder::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::string_view step = bytes.substr(0, StepBytes);
    bytes.remove_prefix(step.size());
    char16_t* const begin = reinterpret_cast<char16_t*>(pending_.data());
    sendFull(decoder_->decode(step, begin + pendingSize_));
  }
}

void ChunkDecoder::finish() {
  char16_t* const begin = reinterpret_cast<char16_t*>(pending_.data());
  sendFull(decoder_->finish(begin + pendingSize_));
  if (pendingSize_ > 0 || !sent_)
    visit_(ChunkView::fromUtf16(QStringView(pending_.constData(), pendingSize_)));
  pendingSize_ = 0;
  sent_ = true;
}

void ChunkDecoder::sendFull(char16_t* end) {
  char16_t* const begin = reinterpret_cast<char16_t*>(pending_.data());
  // Only units decoded in this call lie past pendingSize_; shifting them down drops the first, and
  // the flag waits while a call yields none.
  if (dropFirstUnit_ && end > begin + pendingSize_) {
    end = std::copy(begin + pendingSize_ + 1, end, begin + pendingSize_);
    dropFirstUnit_ = false;
  }
  while (end - begin >= ChunkSize) {
    visit_(ChunkView::fromUtf16(QStringView(begin, ChunkSize)));
    sent_ = true;
    end = std::copy(begin + ChunkSize, end, begin);
  }
  pendingSize_ = end - begin;
}

}  // namespace ferrowend
