#pragma once

#include "platform/ByteSource.h"
#include "search/ChunkDecoder.h"
#include "search/ChunkView.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace ferrowend {

// The text of one file under the decoding rule, served as chunks of at most 65,536 characters; every
// chunk but the last is full, and an empty file has one empty chunk. Single-byte text is served straight
// from the bytes read; UTF-8 and UTF-16 are decoded one chunk at a time.
class FileText {
 public:
  static constexpr qsizetype ChunkSize = 65536;

  // Whole reads the file at once and serves it any number of times. Streamed reads it piece by piece
  // while serving it, once, so memory stays small whatever the file's size.
  enum class Reading { Whole, Streamed };

  // Opens the file's bytes afresh each time it is called; throws Failure when it cannot.
  using Opener = std::function<std::unique_ptr<ByteSource>()>;

  // Throws Failure when the file cannot be opened or read.
  explicit FileText(const QString& path, Reading reading = Reading::Whole);
  // A streamed file that turns out to be UTF-8 past its ASCII beginning is read twice, checked first and
  // decoded second, each time piece by piece; the opener gives the second reading.
  explicit FileText(Opener open, Reading reading = Reading::Whole);
  // The text of bytes opened already; a streamed file that turns out to be UTF-8 is read whole from its
  // first non-ASCII byte, as it cannot be read again.
  explicit FileText(std::unique_ptr<ByteSource> file, Reading reading = Reading::Whole);

  // Throws Failure when a streamed file cannot be read further; the chunks served before stand.
  void forEachChunk(const ChunkVisitor& visit);

 private:
  void streamChunks(const ChunkVisitor& visit);

  std::unique_ptr<ByteSource> file_;
  Opener reopen_;
  Reading reading_;
  std::string whole_;
};

// The chunks of a file's bytes under the decoding rule.
void ForEachChunkOfBytes(std::string_view bytes, const ChunkVisitor& visit);

}  // namespace ferrowend
