#include "search/FileText.h"

#include "platform/EncodingDeclaration.h"
#include "platform/FileReader.h"
#include "platform/LegacyDecoder.h"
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

void forEachDecodedChunk(std::string_view body, std::unique_ptr<TextDecoder> textDecoder, bool sentBefore,
                         const ChunkVisitor& visit) {
  ChunkDecoder decoder(std::move(textDecoder), visit, sentBefore);
  decoder.feed(body);
  decoder.finish();
}

void forEachUtf8Chunk(std::string_view valid, bool sentBefore, const ChunkVisitor& visit,
                      Utf8BlockUnits blocks = {}) {
  Utf8PositionMap map;
  Utf8Chunker(visit, map, sentBefore).serve(valid, valid.size(), true, blocks);
}

// The text after the chunks of ASCII that a declared legacy encoding reads as ASCII; each such chunk
// goes out as it is, then the rest is decoded.
void forEachLegacyChunk(std::string_view body, std::unique_ptr<LegacyDecoder> decoder, bool sentBefore,
                        const ChunkVisitor& visit) {
  std::size_t at = 0;
  for (; at < body.size(); at += ChunkBytes) {
    const std::string_view chunk = body.substr(at, ChunkBytes);
    if (decoder->neutralPrefixLength(chunk) < chunk.size()) break;
    visit(ChunkView::fromSingleByte(chunk));
    sentBefore = true;
  }
  forEachDecodedChunk(body.substr(std::min(at, body.size())), std::move(decoder), sentBefore, visit);
}

// The decoder of a file that has a mark or a declaration of UTF-8 or UTF-16.
std::unique_ptr<TextDecoder> signedDecoder(EncodingSign::Kind kind) {
  switch (kind) {
    case EncodingSign::Kind::Utf16LE:
      return MakeTextDecoder(TextEncoding::Utf16LE);
    case EncodingSign::Kind::Utf16BE:
      return MakeTextDecoder(TextEncoding::Utf16BE);
    case EncodingSign::Kind::Utf8:
    case EncodingSign::Kind::None:
    case EncodingSign::Kind::Legacy:
      break;
  }
  return MakeTextDecoder(TextEncoding::Utf8);
}

bool isUtf16(EncodingSign::Kind kind) {
  return kind == EncodingSign::Kind::Utf16LE || kind == EncodingSign::Kind::Utf16BE;
}

EncodingSign signOf(std::string_view bytes) {
  return ReadEncodingSign(bytes.substr(0, std::min(bytes.size(), DeclarationReach)));
}

}  // namespace

// The bytes of a streamed file read into the buffer and not yet served: [begin, end) of `data`.
struct FileText::Pending {
  char* data;
  std::size_t begin = 0;
  std::size_t end = 0;
  bool more = true;   // the file goes on past `end`
  bool sent = false;  // chunks of the file went out before `begin`

  std::string_view bytes() const { return {data + begin, end - begin}; }
};

// The check of the buffer's bytes not yet served, with the units of each 64 of them from `grid` on, so
// that the chunks are cut and their positions found without counting the bytes again.
struct FileText::Utf8Check {
  // Checks the bytes at hand afresh; false when they cannot be valid UTF-8.
  bool start(const Pending& pending) {
    validator = Utf8Validator();
    grid = pending.begin;
    return validator.feed(pending.bytes(), blockUnits);
  }

  Utf8Validator validator;
  std::size_t grid = 0;
  std::uint32_t blockUnits[BufferSize / 64 + 1];
};

namespace {

// UTF-8 that a mark or a declaration settled, served as the check of each block goes, so that the text
// is gone through once: from its bytes while it is valid, decoded from the chunk of its first broken
// byte on.
void forEachSettledUtf8Chunk(std::string_view body, const ChunkVisitor& visit) {
  const auto blockUnits = std::make_unique_for_overwrite<std::uint32_t[]>(body.size() / 64 + 1);
  Utf8Validator validator;
  Utf8PositionMap map;
  Utf8Chunker chunker(visit, map, false);
  std::size_t served = 0;
  std::size_t checked = 0;
  while (true) {
    const std::string_view block = body.substr(checked, StreamBlock);
    if (!validator.feed(block, blockUnits.get() + checked / 64)) break;
    checked += block.size();
    const bool atEnd = checked == body.size();
    if (atEnd && !validator.finish()) break;
    const std::string_view rest = body.substr(served);
    const Utf8BlockUnits blocks{blockUnits.get(), -static_cast<std::ptrdiff_t>(served), checked - served};
    served += chunker.serve(rest, checked - served - validator.heldSize(), atEnd, blocks);
    if (atEnd) return;
  }
  ChunkDecoder decoder(MakeTextDecoder(TextEncoding::Utf8), visit, chunker.sent(), chunker.dropsFirstUnit());
  decoder.feed(body.substr(served));
  decoder.finish();
}

}  // namespace

void ForEachChunkOfBytes(std::string_view bytes, const ChunkVisitor& visit) {
  const EncodingSign sign = signOf(bytes);
  const std::string_view body = bytes.substr(sign.bodyOffset);
  if (isUtf16(sign.kind)) {
    forEachDecodedChunk(body, signedDecoder(sign.kind), false, visit);
    return;
  }
  if (sign.kind == EncodingSign::Kind::Utf8) {
    forEachSettledUtf8Chunk(body, visit);
    return;
  }
  // Checked once: the check's counts cut the chunks and place the rows.
  const auto blockUnits = std::make_unique_for_overwrite<std::uint32_t[]>(body.size() / 64 + 1);
  Utf8Validator validator;
  if (validator.feed(body, blockUnits.get()) && validator.finish()) {
    const Utf8BlockUnits blocks{blockUnits.get(), 0, body.size()};
    // Text with no sequence beyond ASCII is not UTF-8.
    if (std::accumulate(blocks.units, blocks.units + (body.size() + 63) / 64, std::size_t{0}) !=
        body.size()) {
      forEachUtf8Chunk(body, false, visit, blocks);
      return;
    }
  }
  if (sign.kind == EncodingSign::Kind::Legacy) {
    forEachLegacyChunk(body, LegacyDecoder::open(sign.legacy), false, visit);
  } else {
    forEachSingleByteChunk(body, false, visit);
  }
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

// Reads the file's next block into the buffer at `at`: the bytes at hand then end after it.
void FileText::readAt(Pending& pending, std::size_t at) {
  const std::size_t got = file_->read(pending.data + at, StreamBlock);
  pending.end = at + got;
  pending.more = got == StreamBlock;
}

void FileText::streamChunks(const ChunkVisitor& visit, const Restart& restart, const MayHold& mayHold) {
  ReadBuffer buffer;
  Pending pending{buffer.data()};
  readAt(pending, 0);
  const EncodingSign sign = signOf(pending.bytes());
  legacy_ = sign.kind == EncodingSign::Kind::Legacy ? LegacyDecoder::open(sign.legacy) : nullptr;
  // The bytes of a term are not those of its text in UTF-16 or in a legacy encoding.
  if (mayHold.test && !isUtf16(sign.kind) && !legacy_ && !mayHoldAny(mayHold, pending)) return;
  if (sign.kind == EncodingSign::Kind::Utf8 || isUtf16(sign.kind)) {
    pending.begin = sign.bodyOffset;
    if (isUtf16(sign.kind)) {
      ChunkDecoder decoder(signedDecoder(sign.kind), visit);
      decodeRest(decoder, pending);
      return;
    }
    Utf8Check check;
    check.start(pending);
    streamUtf8(visit, restart, Utf8Reading::Settled, pending, check);
    return;
  }
  const std::size_t restStart = serveNeutralChunks(visit, pending);
  if (pending.begin == pending.end) {
    if (!pending.sent) visit(ChunkView::fromSingleByte({}));
    return;
  }
  serveRest(visit, restart, pending, restStart);
}

// While the text is ASCII every reading of the file agrees, so its chunks go out as they are read. Stops
// at the first chunk that holds another byte, or at the file's end, and returns where that chunk begins
// in the file. The chunks served hold exactly 65,536 ASCII characters each, so the rest's chunk borders
// are the file's.
std::size_t FileText::serveNeutralChunks(const ChunkVisitor& visit, Pending& pending) {
  std::size_t blockStart = 0;
  while (true) {
    for (; pending.begin < pending.end; pending.begin += std::min(ChunkBytes, pending.end - pending.begin)) {
      const std::string_view chunk = pending.bytes().substr(0, ChunkBytes);
      if (neutralPrefixLength(chunk) < chunk.size()) return blockStart + pending.begin;
      visit(ChunkView::fromSingleByte(chunk));
      pending.sent = true;
    }
    if (!pending.more) return blockStart + pending.begin;
    blockStart += pending.end;
    pending.begin = 0;
    readAt(pending, 0);
  }
}

// The rest decides the encoding: valid UTF-8 makes the file UTF-8, anything else single-byte, or the
// legacy encoding the file declares.
void FileText::serveRest(const ChunkVisitor& visit, const Restart& restart, Pending& pending,
                         std::size_t restStart) {
  Utf8Check check;
  if (!check.start(pending)) {
    streamOtherwise(visit, pending);
    return;
  }
  // Text that a legacy encoding does not read as ASCII may begin with ASCII (escape sequences), and it
  // is UTF-8 only when some sequence goes beyond ASCII.
  const bool beyondAscii = AsciiPrefixLength(pending.bytes()) < pending.bytes().size();
  if (!pending.more) {
    // The rest is all at hand and checked.
    if (check.validator.finish() && beyondAscii) {
      streamUtf8(visit, restart, Utf8Reading::Checked, pending, check);
    } else {
      streamOtherwise(visit, pending);
    }
    return;
  }
  if (restart && reopen_ && beyondAscii) {
    streamUtf8(visit, restart, Utf8Reading::Speculative, pending, check);
  } else if (reopen_) {
    checkThenServe(visit, restart, pending, check, restStart, beyondAscii);
  } else {
    serveReadWhole(visit, pending);
  }
}

// A file that cannot be opened again is read to its end before its encoding is known.
void FileText::serveReadWhole(const ChunkVisitor& visit, const Pending& pending) {
  whole_ = std::string(pending.bytes()) + file_->readAll();
  if (IsNonAsciiUtf8(whole_)) {
    forEachUtf8Chunk(whole_, pending.sent, visit);
  } else if (legacy_) {
    forEachDecodedChunk(whole_, std::move(legacy_), pending.sent, visit);
  } else {
    forEachSingleByteChunk(whole_, pending.sent, visit);
  }
}

// Checked to its end first, then read again (from the page cache) from `restStart` on to be served.
void FileText::checkThenServe(const ChunkVisitor& visit, const Restart& restart, Pending& pending,
                              Utf8Check& check, std::size_t restStart, bool beyondAscii) {
  Utf8Validator& validator = check.validator;
  do {
    readAt(pending, 0);
    const std::string_view block(pending.data, pending.end);
    if (!beyondAscii) beyondAscii = AsciiPrefixLength(block) < block.size();
  } while (validator.feed(std::string_view(pending.data, pending.end)) && pending.more);
  file_ = reopen_();
  file_->skip(restStart);
  pending.begin = 0;
  readAt(pending, 0);
  if (validator.finish() && beyondAscii) {
    // The second reading serves what it finds under the encoding the first one settled: a file changed
    // in between gives U+FFFD for its broken UTF-8, as reading it whole would.
    check.start(pending);
    streamUtf8(visit, restart, Utf8Reading::Checked, pending, check);
  } else {
    streamOtherwise(visit, pending);
  }
}

// How many bytes from the start read the same as ASCII in every reading the file may get.
std::size_t FileText::neutralPrefixLength(std::string_view bytes) const {
  return legacy_ ? legacy_->neutralPrefixLength(bytes) : AsciiPrefixLength(bytes);
}

// Whether the file's bytes may hold a match, its first block at hand. A file that cannot be opened again
// counts as one that may. The blocks after the first are looked at each with the last bytes of the one
// before, so that a match across their border is seen; when one may hold a match, the file is read again
// from its start and its first block is at hand again.
bool FileText::mayHoldAny(const MayHold& mayHold, Pending& pending) {
  if (mayHold.test(pending.bytes())) return true;
  if (!pending.more) return false;
  if (!reopen_) return true;
  // No match spans more than a chunk, which the buffer's room past a block holds.
  const std::size_t kept =
      std::min({mayHold.reach > 0 ? mayHold.reach - 1 : 0, Utf8Chunker::MaxChunkBytes, pending.end});
  while (pending.more) {
    std::memmove(pending.data, pending.data + pending.end - kept, kept);
    readAt(pending, kept);
    if (mayHold.test(pending.bytes())) {
      file_ = reopen_();
      readAt(pending, 0);
      return true;
    }
  }
  return false;
}

// Serves UTF-8 from the bytes at hand on, which `check` has started on; each block is checked before its
// chunks go out.
void FileText::streamUtf8(const ChunkVisitor& visit, const Restart& restart, Utf8Reading reading,
                          Pending& pending, Utf8Check& check) {
  Utf8Chunker chunker(visit, *map_, pending.sent);
  Utf8Validator& validator = check.validator;
  // The chunks are cut by the check's counts. The bytes not yet served move down by whole blocks,
  // keeping their counts, as long as every block read so far is whole; otherwise their units are
  // counted again.
  std::uint32_t* const blockUnits = check.blockUnits;
  std::size_t& grid = check.grid;
  while (validator.valid() && (pending.more || validator.heldSize() == 0)) {
    const std::string_view bytes = pending.bytes();
    const Utf8BlockUnits blocks{
        blockUnits, static_cast<std::ptrdiff_t>(grid) - static_cast<std::ptrdiff_t>(pending.begin),
        bytes.size()};
    pending.begin += chunker.serve(bytes, bytes.size() - validator.heldSize(), !pending.more, blocks);
    if (!pending.more) return;
    const bool wholeBlocks = (pending.end - grid) % 64 == 0;
    const std::size_t kept = wholeBlocks ? (pending.begin - grid) / 64 : 0;
    const std::size_t from = wholeBlocks ? grid + 64 * kept : pending.begin;
    if (wholeBlocks)
      std::memmove(blockUnits, blockUnits + kept, ((pending.end - grid) / 64 - kept) * sizeof(std::uint32_t));
    std::memmove(pending.data, pending.data + from, pending.end - from);
    pending.begin -= from;
    const std::size_t at = pending.end - from;
    grid = wholeBlocks ? 0 : at;
    readAt(pending, at);
    validator.feed(std::string_view(pending.data + at, pending.end - at),
                   blockUnits + (wholeBlocks ? at / 64 : 0));
  }

  if (reading != Utf8Reading::Speculative) {
    // The encoding is settled: broken bytes are decoded to U+FFFD from the chunk they fall in on.
    ChunkDecoder decoder(MakeTextDecoder(TextEncoding::Utf8), visit, chunker.sent(),
                         chunker.dropsFirstUnit());
    decodeRest(decoder, pending);
    return;
  }
  if (!chunker.servedAny()) {
    // Nothing went out as UTF-8: the bytes not yet served begin where the rest does.
    streamOtherwise(visit, pending);
    return;
  }
  restart();
  file_ = reopen_();
  pending = Pending{pending.data};
  readAt(pending, 0);
  streamOtherwise(visit, pending);
}

// Serves the file as it is read when it is not UTF-8, from the bytes at hand on, which begin at a chunk
// border after ASCII text: in the legacy encoding it declares, or as single-byte text.
void FileText::streamOtherwise(const ChunkVisitor& visit, Pending& pending) {
  if (!legacy_) {
    streamSingleByte(visit, pending);
    return;
  }
  ChunkDecoder decoder(std::move(legacy_), visit, pending.sent);
  decodeRest(decoder, pending);
}

// Decodes the bytes at hand, then the rest of the file read into the buffer block by block.
void FileText::decodeRest(ChunkDecoder& decoder, Pending& pending) {
  decoder.feed(pending.bytes());
  while (pending.more) {
    pending.begin = 0;
    readAt(pending, 0);
    decoder.feed(pending.bytes());
  }
  decoder.finish();
}

// Serves single-byte text from the bytes at hand on, which begin at a chunk border.
void FileText::streamSingleByte(const ChunkVisitor& visit, Pending& pending) {
  while (true) {
    const std::string_view bytes = pending.bytes();
    const std::size_t ready = pending.more ? bytes.size() / ChunkBytes * ChunkBytes : bytes.size();
    for (std::size_t at = 0; at < ready; at += ChunkBytes) {
      visit(ChunkView::fromSingleByte(bytes.substr(at, std::min(ChunkBytes, ready - at))));
      pending.sent = true;
    }
    if (!pending.more) break;
    std::memmove(pending.data, bytes.data() + ready, bytes.size() - ready);
    pending.begin = 0;
    readAt(pending, bytes.size() - ready);
  }
  if (!pending.sent) visit(ChunkView::fromSingleByte({}));
}

}  // namespace ferrowend
