#include "search/ChunkDecoder.h"

#include <algorithm>

namespace ferrowend {

// Stateless: Qt 6.4's decoder mishandles an invalid sequence split across two calls (it swallows the
// character after it), so no call may leave a sequence open. A byte-order mark inside the text is text.
ChunkDecoder::ChunkDecoder(QStringConverter::Encoding encoding, const ChunkVisitor& visit, bool sentBefore,
                           bool dropFirstUnit)
    : encoding_(encoding),
      decoder_(encoding, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless),
      visit_(visit),
      sent_(sentBefore),
      dropFirstUnit_(dropFirstUnit) {
  staged_.reserve(StepBytes);
  pending_ =
      QString(ChunkSize + decoder_.requiredSpace(static_cast<qsizetype>(StepBytes)), Qt::Uninitialized);
}

std::size_t ChunkDecoder::CompleteLength(QStringConverter::Encoding encoding, std::string_view step) {
  const std::size_t size = step.size();
  if (encoding != QStringConverter::Utf8) {
    // Whole code units, and a high surrogate waits for its partner.
    std::size_t units = size & ~std::size_t{1};
    if (units >= 2) {
      const bool littleEndian = encoding == QStringConverter::Utf16LE;
      const auto high = static_cast<unsigned char>(step[units - (littleEndian ? 1 : 2)]);
      if (high >= 0xD8 && high <= 0xDB) units -= 2;
    }
    return units;
  }
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, size); ++back) {
    const auto byte = static_cast<unsigned char>(step[size - back]);
    if ((byte & 0xC0) == 0x80) continue;
    if (byte < 0xC0) break;
    const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    return back < needed ? size - back : size;
  }
  return size;
}

void ChunkDecoder::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t take = std::min(bytes.size(), StepBytes - staged_.size());
    staged_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (staged_.size() < StepBytes) return;
    const std::size_t complete = CompleteLength(encoding_, staged_);
    decode(std::string_view(staged_).substr(0, complete));
    staged_.erase(0, complete);
  }
}

void ChunkDecoder::finish() {
  decode(staged_);
  staged_.clear();
  if (pendingSize_ > 0 || !sent_)
    visit_(ChunkView::fromUtf16(QStringView(pending_.constData(), pendingSize_)));
  pendingSize_ = 0;
  sent_ = true;
}

void ChunkDecoder::decode(std::string_view bytes) {
  QChar* const begin = pending_.data();
  // Qt 6.4 keeps a lone UTF-16 byte as state even when told not to; an odd last byte is a broken unit.
  const bool oddByte = encoding_ != QStringConverter::Utf8 && bytes.size() % 2 == 1;
  if (oddByte) bytes.remove_suffix(1);
  QChar* end = decoder_.appendToBuffer(begin + pendingSize_,
                                       QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (oddByte) *end++ = QChar::ReplacementCharacter;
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
