#include "search/FileText.h"

#include "platform/FileReader.h"
#include "platform/TextDecoding.h"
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
    : FileText(std::make_unique<FileReader>(path), reading) {}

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

// While the text is ASCII both readings of a file agree, so its chunks go out as they are read. The
// first non-ASCII byte decides: a sequence that is no valid UTF-8 makes the file single-byte, and the
// rest streams on; a valid one needs the whole rest to tell, so the rest is read at once.
void FileText::streamChunks(const ChunkVisitor& visit) {
  // A small file gets a small buffer; the block stays a whole number of chunks.
  const std::size_t size = file_->sizeHint();
  const std::size_t blockSize =
      size == 0 ? StreamBlock : std::min(StreamBlock, (size / ChunkBytes + 1) * ChunkBytes);
  const auto buffer = std::make_unique_for_overwrite<char[]>(blockSize);
  std::size_t filled = file_->read(buffer.get(), blockSize);
  const std::string_view first(buffer.get(), filled);
  const DetectedEncoding marked = DetectTextEncoding(first.substr(0, 3));
  if (marked.bodyOffset > 0) {
    // A byte-order mark names the encoding at once: the text is decoded as it is read.
    ChunkDecoder decoder(qtEncoding(marked.encoding), visit);
    decoder.feed(first.substr(marked.bodyOffset));
    while (filled == blockSize) {
      filled = file_->read(buffer.get(), blockSize);
      decoder.feed(std::string_view(buffer.get(), filled));
    }
    decoder.finish();
    return;
  }

  bool singleByte = false;
  bool sent = false;
  while (filled > 0) {
    const bool atEnd = filled < blockSize;
    const std::string_view block(buffer.get(), filled);
    for (std::size_t at = 0; at < block.size(); at += ChunkBytes) {
      const std::string_view chunk = block.substr(at, ChunkBytes);
      if (!singleByte) {
        const std::size_t ascii = AsciiPrefixLength(chunk);
        if (ascii < chunk.size()) {
          const std::string_view from = block.substr(at + ascii);
          const bool decidable = atEnd || from.size() >= 4;
          if (!decidable || Utf8SequenceLength(from) > 0) {
            whole_ = std::string(block.substr(at)) + file_->readAll();
            forEachChunkOfRest(whole_, sent, visit);
            return;
          }
          singleByte = true;
        }
      }
      visit(ChunkView::fromSingleByte(chunk));
      sent = true;
    }
    if (atEnd) break;
    filled = file_->read(buffer.get(), blockSize);
  }
  if (!sent) visit(ChunkView::fromSingleByte({}));
}

}  // namespace ferrowend
