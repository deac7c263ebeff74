#include "search/QueryText.h"

#include <memory>
#include <utility>

namespace ferrowend {

QueryText::QueryText(const FileText::Opener& open, bool setMode) : open_(open) {
  std::unique_ptr<ByteSource> first = open_();
  kept_ = setMode && first->sizeHint() <= KeptBytes;
  if (kept_) {
    text_.emplace(std::move(first), FileText::Reading::Whole);
    return;
  }
  // The first reading takes the file already open; a reading that must go back to the start opens it anew.
  first_ = std::move(first);
  text_.emplace(FileText::Opener([this] { return first_ ? std::move(first_) : open_(); }),
                FileText::Reading::Streamed);
}

FileText& QueryText::forTerm(std::size_t slot) {
  if (slot > 0 && !kept_) text_.emplace(open_, FileText::Reading::Streamed);
  return *text_;
}

}  // namespace ferrowend
