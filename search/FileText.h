#pragma once

#include "platform/FileBytes.h"
#include "platform/TextDecoding.h"
#include "search/ChunkView.h"

#include <QString>

#include <functional>

namespace ferrowend {

// The text of one file under the decoding rule, served as chunks of at most 65,536 characters; every
// chunk but the last is full, and an empty file has one empty chunk. Single-byte text is served straight
// from the file's bytes; UTF-8 and UTF-16 are decoded one chunk at a time, so memory stays flat.
class FileText {
 public:
  static constexpr qsizetype ChunkSize = 65536;

  // Throws Failure when the file cannot be opened or read.
  explicit FileText(const QString& path);

  void forEachChunk(const std::function<void(const ChunkView&)>& visit) const;
  TextEncoding encoding() const { return detected_.encoding; }

 private:
  void forEachDecodedChunk(const std::function<void(const ChunkView&)>& visit) const;

  FileBytes file_;
  DetectedEncoding detected_;
};

}  // namespace ferrowend
