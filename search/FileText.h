#pragma once

#include "platform/ByteSource.h"
#include "platform/LegacyDecoder.h"
#include "search/ChunkDecoder.h"
#include "search/ChunkView.h"
#include "search/Utf8PositionMap.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace ferrowend {

// The text of one file under the decoding rule, served as chunks of at most 65,536 characters; every
// chunk but the last is full, and an empty file has one empty chunk. Single-byte text and valid UTF-8
// are served straight from the bytes read; UTF-16, broken UTF-8 after a mark or a declaration, and text
// in a declared legacy encoding are decoded one chunk at a time.
class FileText {
 public:
  static constexpr qsizetype ChunkSize = 65536;

  // Whole reads the file at once and serves it any number of times. Streamed reads it piece by piece
  // while serving it, once, so memory stays small whatever the file's size.
  enum class Reading { Whole, Streamed };

  // Opens the file's bytes afresh each time it is called; throws Failure when it cannot.
  using Opener = std::function<std::unique_ptr<ByteSource>()>;
  // Everything served so far is void: the chunks begin again with the file's first one.
  using Restart = std::function<void()>;
  // Whether raw bytes of the file may hold a match, read as single-byte text or as UTF-8; `reach`: the
  // most bytes one match spans.
  struct MayHold {
    std::function<bool(std::string_view bytes)> test;
    std::size_t reach;
  };

  // Throws Failure when the file cannot be opened or read.
  explicit FileText(const QString& path, Reading reading = Reading::Whole);
  // The opener gives a streamed file a second reading when it is needed: to serve as single-byte or
  // legacy text a file that proved not to be UTF-8 late, or to serve a file checked whole first.
  explicit FileText(Opener open, Reading reading = Reading::Whole);
  // The text of bytes opened already; a streamed file that turns out to be UTF-8 is read whole from its
  // first non-ASCII byte, as it cannot be read again.
  explicit FileText(std::unique_ptr<ByteSource> file, Reading reading = Reading::Whole);

  // Throws Failure when a streamed file cannot be read further; the chunks served before stand.
  // With `restart`, a streamed file that can be opened again is read once: its UTF-8 is served as it is
  // checked, and should a later byte show that the file is not UTF-8, restart is called and the file is
  // served again as single-byte text (or in the legacy encoding it declares). Without it, such a file is
  // checked to its end before it is served.
  // With `mayHold`, a streamed file with no mark or declaration of UTF-16 and no declared legacy encoding
  // (the bytes of a term are not those of its text there) whose bytes cannot hold a match is not served
  // at all: no chunk of it would give a row, and most files of a search for a rare term are such files,
  // which then need no check of their encoding. A file larger than one read is looked through first when
  // it can be opened again, and read again from its start once bytes that may hold a match turn up.
  void forEachChunk(const ChunkVisitor& visit, const Restart& restart = {}, const MayHold& mayHold = {});

 private:
  // Settled: a mark or a declaration made the file UTF-8. Checked: its bytes did. Speculative: its
  // bytes so far have, and it is served again should a later one not.
  enum class Utf8Reading { Settled, Checked, Speculative };
  struct Utf8Check;

  void streamChunks(const ChunkVisitor& visit, const Restart& restart, const MayHold& mayHold);
  bool mayHoldAny(const MayHold& mayHold, char* data, std::size_t& filled, bool& more);
  void streamUtf8(const ChunkVisitor& visit, const Restart& restart, Utf8Reading reading, char* data,
                  Utf8Check& check, std::size_t begin, std::size_t end, bool more, bool sentBefore);
  void streamSingleByte(const ChunkVisitor& visit, char* data, std::size_t begin, std::size_t end, bool more,
                        bool sentBefore);
  void decodeRest(ChunkDecoder& decoder, char* data, std::string_view pending, bool more);
  void streamOtherwise(const ChunkVisitor& visit, char* data, std::size_t begin, std::size_t end, bool more,
                       bool sentBefore);
  std::size_t neutralPrefixLength(std::string_view bytes) const;

  std::unique_ptr<ByteSource> file_;
  Opener reopen_;
  Reading reading_;
  std::string whole_;
  std::unique_ptr<Utf8PositionMap> map_;
  // The decoder of the legacy encoding a streamed file declares.
  std::unique_ptr<LegacyDecoder> legacy_;
};

// The chunks of a file's bytes under the decoding rule.
void ForEachChunkOfBytes(std::string_view bytes, const ChunkVisitor& visit);

}  // namespace ferrowend
