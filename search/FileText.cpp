#include "search/FileText.h"

#include "platform/TextDecoding.h"

#include <QStringDecoder>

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
  // A byte-order mark is dropped before this; one inside the text is a character of it.
  QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
  constexpr qsizetype InputStep = FileText::ChunkSize / 2;
  QString pending(FileText::ChunkSize + decoder.requiredSpace(InputStep) + 4, Qt::Uninitialized);
  QChar* const begin = pending.data();
  QChar* end = begin;
  bool sent = sentBefore;
  for (std::size_t at = 0; at < body.size(); at += InputStep) {
    const std::string_view step = body.substr(at, InputStep);
    end = decoder.appendToBuffer(end, QByteArrayView(step.data(), static_cast<qsizetype>(step.size())));
    while (end - begin >= FileText::ChunkSize) {
      visit(ChunkView::fromUtf16(QStringView(begin, FileText::ChunkSize)));
      sent = true;
      end = std::copy(begin + FileText::ChunkSize, end, begin);
    }
  }
  if (end != begin || !sent) visit(ChunkView::fromUtf16(QStringView(begin, end)));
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
  switch (detected.encoding) {
    case TextEncoding::SingleByte:
      forEachSingleByteChunk(body, false, visit);
      return;
    case TextEncoding::Utf8:
      forEachDecodedChunk(body, QStringConverter::Utf8, false, visit);
      return;
    case TextEncoding::Utf16LE:
      forEachDecodedChunk(body, QStringConverter::Utf16LE, false, visit);
      return;
    case TextEncoding::Utf16BE:
      forEachDecodedChunk(body, QStringConverter::Utf16BE, false, visit);
      return;
  }
}

FileText::FileText(const QString& path, Reading reading) : file_(path), reading_(reading) {
  if (reading_ == Reading::Whole) whole_ = file_.readAll();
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
  const std::size_t size = file_.sizeHint();
  const std::size_t blockSize =
      size == 0 ? StreamBlock : std::min(StreamBlock, (size / ChunkBytes + 1) * ChunkBytes);
  const auto buffer = std::make_unique_for_overwrite<char[]>(blockSize);
  std::size_t filled = file_.read(buffer.get(), blockSize);
  const std::string_view first(buffer.get(), filled);
  if (DetectTextEncoding(first.substr(0, 3)).bodyOffset > 0) {
    whole_ = std::string(first) + file_.readAll();
    ForEachChunkOfBytes(whole_, visit);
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
            whole_ = std::string(block.substr(at)) + file_.readAll();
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
    filled = file_.read(buffer.get(), blockSize);
  }
  if (!sent) visit(ChunkView::fromSingleByte({}));
}

}  // namespace ferrowend
