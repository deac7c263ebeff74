#include "search/FileText.h"

#include "platform/FileReader.h"
#include "platform/TextDecoding.h"
#include "platform/Utf8Validator.h"
#include "search/ChunkDecoder.h"
#include "search/Utf8Chunker.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>

namespace ferrowend {
namespace {

constexpr std::size_t ChunkBytes = FileText::ChunkSize;
// Several chunks per read, few enough that the buffer stays in the cache while it is searched.
constexpr std::size_t StreamBlock = 4 * ChunkBytes;
// A block read after the bytes of a chunk not yet served, which may begin up to 63 bytes early.
constexpr std::size_t BufferSize = StreamBlock + Utf8Chunker::MaxChunkBytes + 64;

// The read buffer: one per thread, kept for every file it reads after.
class ReadBuffer {
 public:
  ReadBuffer() {
    thread_local std::unique_ptr<char[]> shared;
    thread_local bool sharedInUse = false;
    if (sharedInUse) {
      own_ = std::make_unique_for_overwrite<char[]>(BufferSize);
      data_ = own_.get();
      return;
    }
    if (!shared) shared = std::make_unique_for_overwrite<char[]>(BufferSize);
    data_ = shared.get();
    inUse_ = &sharedInUse;
    sharedInUse = true;
  }
  ~ReadBuffer() {
    if (inUse_) *inUse_ = false;
  }
  ReadBuffer(const ReadBuffer&) = delete;
  ReadBuffer& operator=(const ReadBuffer&) = delete;

  char* data() const { return data_; }

 private:
  std::unique_ptr<char[]> own_;
  char* data_ = nullptr;
  bool* inUse_ = nullptr;
};

void forEachSingleByteChunk(std::string_view text, bool sentBefore, const ChunkVisitor& visit) {
  if (text.empty() && !sentBefore) visit(ChunkView::fromSingleByte(text));
  for (std::size_t at = 0; at < text.size(); at += ChunkBytes) {
    visit(ChunkView::fromSingleByte(text.substr(at, ChunkBytes)));
  }
}

void forEachDecodedChunk(std::string_view body, QStringConverter::Encoding encoding, bool sentBefore,
                         const ChunkVisitor& visit) {
  ChunkDecoder decoder(encoding, visit, sentBefore);
  decoder.feed(body);
  decoder.finish();
}

void forEachUtf8Chunk(std::string_view valid, bool sentBefore, const ChunkVisitor& visit,
                      Utf8BlockUnits blocks = {}) {
  Utf8PositionMap map;
  Utf8Chunker(visit, map, sentBefore).serve(valid, valid.size(), true, blocks);
}

QStringConverter::Encoding qtEncoding(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf16LE:
      return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BE:
      return QStringConverter::Utf16BE;
    case TextEncoding::SingleByte:
    case TextEncoding::Utf8:
      break;
  }
  return QStringConverter::Utf8;
}

// The part of a file after an ASCII beginning that was served already: UTF-8 when it is valid UTF-8 (it
// holds a non-ASCII sequence), single-byte otherwise. Its chunk borders are the file's, since every
// chunk served before held exactly 65,536 ASCII characters.
void forEachChunkOfRest(std::string_view rest, bool sentBefore, const ChunkVisitor& visit) {
  if (IsValidUtf8(rest)) {
    forEachUtf8Chunk(rest, sentBefore, visit);
  } else {
    forEachSingleByteChunk(rest, sentBefore, visit);
  }
}

}  // namespace

// The check of the buffer's bytes not yet served, with the units of each 64 of them from `grid` on, so
// that the chunks are cut and their positions found without counting the bytes again.
struct FileText::Utf8Check {
  // Checks the bytes [begin, end) of the buffer afresh; false when they cannot be valid UTF-8.
  bool start(const char* data, std::size_t begin, std::size_t end) {
    validator = Utf8Validator();
    grid = begin;
    return validator.feed(std::string_view(data + begin, end - begin), blockUnits);
  }

  Utf8Validator validator;
  std::size_t grid = 0;
  std::uint32_t blockUnits[BufferSize / 64 + 1];
};

void ForEachChunkOfBytes(std::string_view bytes, const ChunkVisitor& visit) {
  const DetectedEncoding marked = DetectTextEncoding(bytes.substr(0, std::min<std::size_t>(bytes.size(), 3)));
  const std::string_view body = bytes.substr(marked.bodyOffset);
  const bool unmarked = marked.bodyOffset == 0;
  if (unmarked || marked.encoding == TextEncoding::Utf8) {
    // Checked once: the check's counts cut the chunks and place the rows.
    const auto blockUnits = std::make_unique_for_overwrite<std::uint32_t[]>(body.size() / 64 + 1);
    Utf8Validator validator;
    if (validator.feed(body, blockUnits.get()) && validator.finish()) {
      const Utf8BlockUnits blocks{blockUnits.get(), 0, body.size()};
      // Without a mark, text with no sequence beyond ASCII is single-byte text.
      if (unmarked && std::accumulate(blocks.units, blocks.units + (body.size() + 63) / 64, std::size_t{0}) ==
                          body.size()) {
        forEachSingleByteChunk(body, false, visit);
      } else {
        forEachUtf8Chunk(body, false, visit, blocks);
      }
      return;
    }
    if (unmarked) {
      forEachSingleByteChunk(body, false, visit);
      return;
    }
    // After a mark, broken bytes are decoded to U+FFFD.
  }
  forEachDecodedChunk(body, qtEncoding(marked.encoding), false, visit);
}

FileText::FileText(const QString& path, Reading reading)
    : FileText(Opener([path]() -> std::unique_ptr<ByteSource> { return std::make_unique<FileReader>(path); }),
               reading) {}

FileText::FileText(Opener open, Reading reading) : FileText(open(), reading) {
  if (reading_ == Reading::Streamed) reopen_ = std::move(open);
}

FileText::FileText(std::unique_ptr<ByteSource> file, Reading reading)
    : file_(std::move(file)), reading_(reading), map_(std::make_unique<Utf8PositionMap>()) {
  if (reading_ == Reading::Whole) whole_ = file_->readAll();
}

void FileText::forEachChunk(const ChunkVisitor& visit, const Restart& restart, const MayHold& mayHold) {
  if (reading_ == Reading::Whole) {
    ForEachChunkOfBytes(whole_, visit);
  } else {
    streamChunks(visit, restart, mayHold);
  }
}

// While the text is ASCII both readings of a file agree, so its chunks go out as they are read. From the
// first chunk holding a non-ASCII byte on, the rest decides: valid UTF-8 makes the file UTF-8, anything
// else single-byte. The chunks served before hold exactly 65,536 ASCII characters each, so the rest's
// chunk borders are the file's.
void FileText::streamChunks(const ChunkVisitor& visit, const Restart& restart, const MayHold& mayHold) {
  ReadBuffer buffer;
  char* const data = buffer.data();
  std::size_t filled = file_->read(data, StreamBlock);
  bool more = filled == StreamBlock;
  const DetectedEncoding marked =
      DetectTextEncoding(std::string_view(data, std::min<std::size_t>(filled, 3)));
  const bool markedUtf16 = marked.bodyOffset > 0 && marked.encoding != TextEncoding::Utf8;
  if (mayHold.test && !markedUtf16 && !mayHoldAny(mayHold, data, filled, more)) return;
  Utf8Check check;
  if (marked.encoding == TextEncoding::Utf8 && marked.bodyOffset > 0) {
    check.start(data, marked.bodyOffset, filled);
    streamUtf8(visit, restart, Utf8Reading::Marked, data, check, marked.bodyOffset, filled, more, false);
    return;
  }
  if (marked.bodyOffset > 0) {
    ChunkDecoder decoder(qtEncoding(marked.encoding), visit);
    decoder.feed(std::string_view(data, filled).substr(marked.bodyOffset));
    while (more) {
      filled = file_->read(data, StreamBlock);
      more = filled == StreamBlock;
      decoder.feed(std::string_view(data, filled));
    }
    decoder.finish();
    return;
  }

  bool sent = false;
  std::size_t blockStart = 0;
  std::size_t at = 0;
  while (true) {
    const std::string_view block(data, filled);
    for (; at < block.size(); at += ChunkBytes) {
      const std::string_view chunk = block.substr(at, ChunkBytes);
      if (AsciiPrefixLength(chunk) < chunk.size()) break;
      visit(ChunkView::fromSingleByte(chunk));
      sent = true;
    }
    if (at < block.size() || !more) break;
    blockStart += filled;
    at = 0;
    filled = file_->read(data, StreamBlock);
    more = filled == StreamBlock;
  }
  if (at >= filled) {
    if (!sent) visit(ChunkView::fromSingleByte({}));
    return;
  }

  const std::size_t restStart = blockStart + at;
  Utf8Validator& validator = check.validator;
  if (!check.start(data, at, filled)) {
    streamSingleByte(visit, data, at, filled, more, sent);
    return;
  }
  if (!more) {
    // The rest is all at hand and checked.
    if (validator.finish()) {
      streamUtf8(visit, restart, Utf8Reading::Checked, data, check, at, filled, more, sent);
    } else {
      streamSingleByte(visit, data, at, filled, more, sent);
    }
    return;
  }
  if (restart && reopen_) {
    streamUtf8(visit, restart, Utf8Reading::Speculative, data, check, at, filled, more, sent);
    return;
  }
  if (!reopen_) {
    whole_ = std::string(data + at, filled - at) + file_->readAll();
    forEachChunkOfRest(whole_, sent, visit);
    return;
  }
  // Checked to its end first, then read again (from the page cache) to be served.
  do {
    filled = file_->read(data, StreamBlock);
    more = filled == StreamBlock;
  } while (validator.feed(std::string_view(data, filled)) && more);
  file_ = reopen_();
  file_->skip(restStart);
  filled = file_->read(data, StreamBlock);
  more = filled == StreamBlock;
  if (validator.finish()) {
    // The second reading serves what it finds under the encoding the first one settled: a file changed
    // in between gives U+FFFD for its broken UTF-8, as reading it whole would.
    check.start(data, 0, filled);
    streamUtf8(visit, restart, Utf8Reading::Checked, data, check, 0, filled, more, sent);
  } else {
    streamSingleByte(visit, data, 0, filled, more, sent);
  }
}

// Whether the file's bytes may hold a match, its first block read into the buffer. A file that cannot be
// opened again counts as one that may. The blocks after the first are looked at each with the last bytes
// of the one before, so that a match across their border is seen; when one may hold a match, the file is
// read again from its start and its first block is in the buffer again.
bool FileText::mayHoldAny(const MayHold& mayHold, char* data, std::size_t& filled, bool& more) {
  if (mayHold.test(std::string_view(data, filled))) return true;
  if (!more) return false;
  if (!reopen_) return true;
  // No match spans more than a chunk, which the buffer's room past a block holds.
  const std::size_t kept =
      std::min({mayHold.reach > 0 ? mayHold.reach - 1 : 0, Utf8Chunker::MaxChunkBytes, filled});
  while (more) {
    std::memmove(data, data + filled - kept, kept);
    const std::size_t got = file_->read(data + kept, StreamBlock);
    more = got == StreamBlock;
    filled = kept + got;
    if (mayHold.test(std::string_view(data, filled))) {
      file_ = reopen_();
      filled = file_->read(data, StreamBlock);
      more = filled == StreamBlock;
      return true;
    }
  }
  return false;
}

// Serves UTF-8 from the bytes [begin, end) of the buffer on, which `check` has started on; each block is
// checked before its chunks go out.
void FileText::streamUtf8(const ChunkVisitor& visit, const Restart& restart, Utf8Reading reading, char* data,
                          Utf8Check& check, std::size_t begin, std::size_t end, bool more, bool sentBefore) {
  Utf8Chunker chunker(visit, *map_, sentBefore);
  Utf8Validator& validator = check.validator;
  // The chunks are cut by the check's counts. The bytes not yet served move down by whole blocks,
  // keeping their counts, as long as every block read so far is whole; otherwise their units are
  // counted again.
  std::uint32_t* const blockUnits = check.blockUnits;
  std::size_t& grid = check.grid;
  while (validator.valid() && (more || validator.heldSize() == 0)) {
    const std::string_view pending(data + begin, end - begin);
    const Utf8BlockUnits blocks{
        blockUnits, static_cast<std::ptrdiff_t>(grid) - static_cast<std::ptrdiff_t>(begin), pending.size()};
    begin += chunker.serve(pending, pending.size() - validator.heldSize(), !more, blocks);
    if (!more) return;
    const bool wholeBlocks = (end - grid) % 64 == 0;
    const std::size_t kept = wholeBlocks ? (begin - grid) / 64 : 0;
    const std::size_t from = wholeBlocks ? grid + 64 * kept : begin;
    if (wholeBlocks)
      std::memmove(blockUnits, blockUnits + kept, ((end - grid) / 64 - kept) * sizeof(std::uint32_t));
    std::memmove(data, data + from, end - from);
    end -= from;
    begin -= from;
    grid = wholeBlocks ? 0 : end;
    const std::size_t got = file_->read(data + end, StreamBlock);
    more = got == StreamBlock;
    validator.feed(std::string_view(data + end, got), blockUnits + (wholeBlocks ? end / 64 : 0));
    end += got;
  }

  if (reading != Utf8Reading::Speculative) {
    // The encoding is settled: broken bytes are decoded to U+FFFD from the chunk they fall in on.
    ChunkDecoder decoder(QStringConverter::Utf8, visit, chunker.sent(), chunker.dropsFirstUnit());
    decoder.feed(std::string_view(data + begin, end - begin));
    while (more) {
      const std::size_t got = file_->read(data, StreamBlock);
      more = got == StreamBlock;
      decoder.feed(std::string_view(data, got));
    }
    decoder.finish();
    return;
  }
  if (!chunker.servedAny()) {
    // Nothing went out as UTF-8: the bytes not yet served begin where the rest does.
    streamSingleByte(visit, data, begin, end, more, sentBefore);
    return;
  }
  restart();
  file_ = reopen_();
  end = file_->read(data, StreamBlock);
  streamSingleByte(visit, data, 0, end, end == StreamBlock, false);
}

// Serves single-byte text from the bytes [begin, end) of the buffer on, which begin at a chunk border.
void FileText::streamSingleByte(const ChunkVisitor& visit, char* data, std::size_t begin, std::size_t end,
                                bool more, bool sentBefore) {
  bool sent = sentBefore;
  while (true) {
    const std::string_view pending(data + begin, end - begin);
    const std::size_t ready = more ? pending.size() / ChunkBytes * ChunkBytes : pending.size();
    for (std::size_t at = 0; at < ready; at += ChunkBytes) {
      visit(ChunkView::fromSingleByte(pending.substr(at, std::min(ChunkBytes, ready - at))));
      sent = true;
    }
    if (!more) break;
    std::memmove(data, pending.data() + ready, pending.size() - ready);
    end = pending.size() - ready;
    begin = 0;
    const std::size_t got = file_->read(data + end, StreamBlock);
    more = got == StreamBlock;
    end += got;
  }
  if (!sent) visit(ChunkView::fromSingleByte({}));
}

}  // namespace ferrowend
