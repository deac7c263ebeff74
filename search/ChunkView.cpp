#include "search/ChunkView.h"

#include "platform/CodePage1252.h"

namespace ferrowend {

QString ChunkView::mid(qsizetype start, qsizetype length) const {
  if (singleByte_) {
    return cp1252::decode(bytes_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
  }
  return units_.mid(start, length).toString();
}

}  // namespace ferrowend
