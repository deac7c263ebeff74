#pragma once

#include "search/FileText.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace ferrowend {

// The text of one file as each term of a query reads it. One term streams the file. A set's entries
// search the same text once each: a small file is read once and kept, a larger one is streamed again for
// each entry, so that memory stays flat whatever the file's size.
class QueryText {
 public:
  // Files up to this size are kept for a set: reading a page of a site again for each entry would cost
  // more than holding it.
  static constexpr std::size_t KeptBytes = std::size_t{4} << 20;

  // Opens the file; throws what the opener throws.
  QueryText(const FileText::Opener& open, bool setMode);
  QueryText(const QueryText&) = delete;
  QueryText& operator=(const QueryText&) = delete;

  // The text to serve the term at `slot` from, the slots taken in order. Throws what the opener throws
  // when the file is opened again for it.
  FileText& forTerm(std::size_t slot);
  // Whether the term at `slot` may have its rows voided and be served again from the file's start: only
  // the first term read from the file, whose rows are all the file has so far.
  bool mayRestart(std::size_t slot) const { return slot == 0; }
  // The file's bytes held for every term.
  bool kept() const { return kept_; }

 private:
  FileText::Opener open_;
  std::unique_ptr<ByteSource> first_;
  std::optional<FileText> text_;
  bool kept_ = false;
};

}  // namespace ferrowend
