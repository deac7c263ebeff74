/*
 * Gives a chunk's characters as a QString: single-byte bytes decode as Windows-1252, UTF-16 units
 * are copied, and UTF-8 is rendered by the snippet code.
 */
#include "search/ChunkView.h"

#include "platform/CodePage1252.h"
#include "search/Snippet.h"

#include <algorithm>

namespace ferrowend {

QString ChunkView::mid(qsizetype start, qsizetype length) const {
  switch (form_) {
    case Form::SingleByte:
      return cp1252::decode(bytes_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
    case Form::Utf16:
      break;
    case Form::Utf8: {
      // Clamped so the buffer handed to rendering stays inside the chunk.
      start = std::clamp<qsizetype>(start, 0, size_);
      length = std::clamp<qsizetype>(length, 0, size_ - start);
      QString text(length, Qt::Uninitialized);
      RenderSnippetCharacters(reinterpret_cast<char16_t*>(text.data()), *this, SnippetRef{start, length});
      return text;
    }
  }
  return units_.mid(start, length).toString();
}

}  // namespace ferrowend
