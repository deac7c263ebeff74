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

// While the text is ASCII both readings of a file agree, so its chunks go out as they are read. From the
// first chunk holding a non-ASCII byte on, the rest decides: valid UTF-8 makes the file UTF-8, anything
// else single-byte, or the legacy encoding the file declares. The chunks served before hold exactly
// 65,536 ASCII characters each, so the rest's chunk borders are the file's.
void FileText::streamChunks(const ChunkVisitor& visit, const Restart& restart, const MayHold& mayHold) {
  ReadBuffer buffer;
  char* const data = buffer.data();
  std::size_t filled = file_->read(data, StreamBlock);
  bool more = filled == StreamBlock;
  const EncodingSign sign = signOf(std::string_view(data, filled));
  legacy_ = sign.kind == EncodingSign::Kind::Legacy ? LegacyDecoder::open(sign.legacy) : nullptr;
  // The bytes of a term are not those of its text in UTF-16 or in a legacy encoding.
  if (mayHold.test && !isUtf16(sign.kind) && !legacy_ && !mayHoldAny(mayHold, data, filled, more)) return;
  Utf8Check check;
  if (sign.kind == EncodingSign::Kind::Utf8) {
    check.start(data, sign.bodyOffset, filled);
    streamUtf8(visit, restart, Utf8Reading::Settled, data, check, sign.bodyOffset, filled, more, false);
    return;
  }
  if (isUtf16(sign.kind)) {
    ChunkDecoder decoder(signedDecoder(sign.kind), visit);
    decodeRest(decoder, data, std::string_view(data, filled).substr(sign.bodyOffset), more);
    return;
  }

  bool sent = false;
  std::size_t blockStart = 0;
  std::size_t at = 0;
  while (true) {
    const std::string_view block(data, filled);
    for (; at < block.size(); at += ChunkBytes) {
      const std::string_view chunk = block.substr(at, ChunkBytes);
      if (neutralPrefixLength(chunk) < chunk.size()) break;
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
    streamOtherwise(visit, data, at, filled, more, sent);
    return;
  }
  // Text that a legacy encoding does not read as ASCII may begin with ASCII (escape sequences), and it
  // is UTF-8 only when some sequence goes beyond ASCII.
  bool beyondAscii = AsciiPrefixLength(std::string_view(data + at, filled - at)) < filled - at;
  if (!more) {
    // The rest is all at hand and checked.
    if (validator.finish() && beyondAscii) {
      streamUtf8(visit, restart, Utf8Reading::Checked, data, check, at, filled, more, sent);
    } else {
      streamOtherwise(visit, data, at, filled, more, sent);
    }
    return;
  }
  if (restart && reopen_ && beyondAscii) {
    streamUtf8(visit, restart, Utf8Reading::Speculative, data, check, at, filled, more, sent);
    return;
  }
  if (!reopen_) {
    whole_ = std::string(data + at, filled - at) + file_->readAll();
    if (IsNonAsciiUtf8(whole_)) {
      forEachUtf8Chunk(whole_, sent, visit);
    } else if (legacy_) {
      forEachDecodedChunk(whole_, std::move(legacy_), sent, visit);
    } else {
      forEachSingleByteChunk(whole_, sent, visit);
    }
    return;
  }
  // Checked to its end first, then read again (from the page cache) to be served.
  do {
    filled = file_->read(data, StreamBlock);
    more = filled == StreamBlock;
    if (!beyondAscii) beyondAscii = AsciiPrefixLength(std::string_view(data, filled)) < filled;
  } while (validator.feed(std::string_view(data, filled)) && more);
  file_ = reopen_();
  file_->skip(restStart);
  filled = file_->read(data, StreamBlock);
  more = filled == StreamBlock;
  if (validator.finish() && beyondAscii) {
    // The second reading serves what it finds under the encoding the first one settled: a file changed
    // in between gives U+FFFD for its broken UTF-8, as reading it whole would.
    check.start(data, 0, filled);
    streamUtf8(visit, restart, Utf8Reading::Checked, data, check, 0, filled, more, sent);
  } else {
    streamOtherwise(visit, data, 0, filled, more, sent);
  }
}

// How many bytes from the start read the same as ASCII in every reading the file may get.
std::size_t FileText::neutralPrefixLength(std::string_view bytes) const {
  return legacy_ ? legacy_->neutralPrefixLength(bytes) : AsciiPrefixLength(bytes);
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
    ChunkDecoder decoder(MakeTextDecoder(TextEncoding::Utf8), visit, chunker.sent(),
                         chunker.dropsFirstUnit());
    decodeRest(decoder, data, std::string_view(data + begin, end - begin), more);
    return;
  }
  if (!chunker.servedAny()) {
    // Nothing went out as UTF-8: the bytes not yet served begin where the rest does.
    streamOtherwise(visit, data, begin, end, more, sentBefore);
    return;
  }
  restart();
  file_ = reopen_();
  end = file_->read(data, StreamBlock);
  streamOtherwise(visit, data, 0, end, end == StreamBlock, false);
}

// Serves the file as it is read when it is not UTF-8, from the bytes [begin, end) of the buffer on, which
// begin at a chunk border after ASCII text: in the legacy encoding it declares, or as single-byte text.
void FileText::streamOtherwise(const ChunkVisitor& visit, char* data, std::size_t begin, std::size_t end,
                               bool more, bool sentBefore) {
  if (!legacy_) {
    streamSingleByte(visit, data, begin, end, more, sentBefore);
    return;
  }
  ChunkDecoder decoder(std::move(legacy_), visit, sentBefore);
  decodeRest(decoder, data, std::string_view(data + begin, end - begin), more);
}

// Decodes the bytes pending in the buffer, then the rest of the file read into the buffer block by block.
void FileText::decodeRest(ChunkDecoder& decoder, char* data, std::string_view pending, bool more) {
  decoder.feed(pending);
  while (more) {
    const std::size_t got = file_->read(data, StreamBlock);
    more = got == StreamBlock;
    decoder.feed(std::string_view(data, got));
  }
  decoder.finish();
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
