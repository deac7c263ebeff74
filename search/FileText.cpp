#include "search/FileText.h"

#include "platform/FileReader.h"
#include "platform/TextDecoding.h"
#include "platform/Utf8Validator.h"
#include "search/ChunkDecoder.h"

#include <algorithm>
#include <memory>

namespace ferrowend {
namespace {

constexpr std::size_t ChunkBytes = FileText::ChunkSize;
// Several chunks per read, few enough that the buffer stays in the cache while it is searched.
constexpr std::size_t StreamBlock = 4 * ChunkBytes;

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
    forEachDecodedChunk(rest, QStringConverter::Utf8, sentBefore, visit);
  } else {
    forEachSingleByteChunk(rest, sentBefore, visit);
  }
}

}  // namespace

void ForEachChunkOfBytes(std::string_view bytes, const ChunkVisitor& visit) {
  const DetectedEncoding detected = DetectTextEncoding(bytes);
  const std::string_view body = bytes.substr(detected.bodyOffset);
  if (detected.encoding == TextEncoding::SingleByte) {
    forEachSingleByteChunk(body, false, visit);
  } else {
    forEachDecodedChunk(body, qtEncoding(detected.encoding), false, visit);
  }
}

FileText::FileText(const QString& path, Reading reading)
    : FileText(Opener([path]() -> std::unique_ptr<ByteSource> { return std::make_unique<FileReader>(path); }),
               reading) {}

FileText::FileText(Opener open, Reading reading) : FileText(open(), reading) {
  if (reading_ == Reading::Streamed) reopen_ = std::move(open);
}

FileText::FileText(std::unique_ptr<ByteSource> file, Reading reading)
    : file_(std::move(file)), reading_(reading) {
  if (reading_ == Reading::Whole) whole_ = file_->readAll();
}

void FileText::forEachChunk(const ChunkVisitor& visit) {
  if (reading_ == Reading::Whole) {
    ForEachChunkOfBytes(whole_, visit);
  } else {
    streamChunks(visit);
  }
}

// While the text is ASCII both readings of a file agree, so its chunks go out as they are read. From the
// first chunk holding a non-ASCII byte on, the rest decides: valid UTF-8 makes the file UTF-8, anything
// else single-byte. The rest is checked as it is read; unless it ends in the buffer at hand, it is then
// read again (from the page cache) to be served. The chunks served before hold exactly 65,536 ASCII
// characters each, so the rest's chunk borders are the file's.
void FileText::streamChunks(const ChunkVisitor& visit) {
  // A small file gets a small buffer; the block stays a whole number of chunks.
  const std::size_t size = file_->sizeHint();
  const std::size_t blockSize =
      size == 0 ? StreamBlock : std::min(StreamBlock, (size / ChunkBytes + 1) * ChunkBytes);
  const auto buffer = std::make_unique_for_overwrite<char[]>(blockSize);
  std::size_t filled = 0;
  const auto readBlock = [&] {
    filled = file_->read(buffer.get(), blockSize);
    return std::string_view(buffer.get(), filled);
  };
  const std::string_view first = readBlock();
  const DetectedEncoding marked = DetectTextEncoding(first.substr(0, 3));
  if (marked.bodyOffset > 0) {
    // A byte-order mark names the encoding at once: the text is decoded as it is read.
    ChunkDecoder decoder(qtEncoding(marked.encoding), visit);
    decoder.feed(first.substr(marked.bodyOffset));
    while (filled == blockSize) decoder.feed(readBlock());
    decoder.finish();
    return;
  }

  bool sent = false;
  std::size_t blockStart = 0;
  std::size_t at = 0;
  while (true) {
    const std::string_view block(buffer.get(), filled);
    for (; at < block.size(); at += ChunkBytes) {
      const std::string_view chunk = block.substr(at, ChunkBytes);
      if (AsciiPrefixLength(chunk) < chunk.size()) break;
      visit(ChunkView::fromSingleByte(chunk));
      sent = true;
    }
    if (at < block.size() || filled < blockSize) break;
    blockStart += filled;
    at = 0;
    readBlock();
  }
  if (at >= filled) {
    if (!sent) visit(ChunkView::fromSingleByte({}));
    return;
  }

  const std::size_t restStart = blockStart + at;
  Utf8Validator validator;
  validator.feed(std::string_view(buffer.get() + at, filled - at));
  bool more = filled == blockSize;
  if (validator.valid() && more) {
    if (!reopen_) {
      whole_ = std::string(buffer.get() + at, filled - at) + file_->readAll();
      forEachChunkOfRest(whole_, sent, visit);
      return;
    }
    do {
      more = readBlock().size() == blockSize;
    } while (validator.feed(std::string_view(buffer.get(), filled)) && more);
    // The second reading serves what it finds under the encoding the first one settled: a file changed
    // in between gives U+FFFD for its broken UTF-8, as reading it whole would.
    file_ = reopen_();
    file_->skip(restStart);
    at = 0;
    more = readBlock().size() == blockSize;
  }

  std::string_view rest(buffer.get() + at, filled - at);
  if (validator.finish()) {
    ChunkDecoder decoder(QStringConverter::Utf8, visit, sent);
    decoder.feed(rest);
    while (more) {
      decoder.feed(readBlock());
      more = filled == blockSize;
    }
    decoder.finish();
    return;
  }
  while (true) {
    for (std::size_t offset = 0; offset < rest.size(); offset += ChunkBytes) {
      visit(ChunkView::fromSingleByte(rest.substr(offset, ChunkBytes)));
      sent = true;
    }
    if (!more) break;
    rest = readBlock();
    more = filled == blockSize;
  }
  if (!sent) visit(ChunkView::fromSingleByte({}));
}

}  // namespace ferrowend
