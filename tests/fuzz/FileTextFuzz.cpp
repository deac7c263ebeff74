// The file text served chunk by chunk, read whole and read streamed (from bytes opened once, and from
// bytes that can be opened again to check UTF-8 before decoding it), against decoding all bytes in one
// call: the same text, in chunks of exactly 65,536 characters but the last. Pages may declare their
// encoding; text read as UTF-8 is checked against the Encoding Standard's decoder written out step by
// step.
#include "FuzzCheck.h"
#include "ReferenceUtf8.h"
#include "fakes/MemorySource.h"
#include "platform/TextDecoding.h"
#include "search/FileText.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace ferrowend;
using testing::MemorySource;

// The fuzz bytes land just before or on a border: the decode step (32 KiB), the chunk (65,536
// characters), the streaming read block (256 KiB).
constexpr std::size_t Borders[] = {0, 32768, 65536, 4 * 65536};

// What a page may begin with: a declaration in each form, or one that a comment hides.
constexpr std::string_view Declarations[] = {
    "",
    "<meta charset=\"utf-8\">",
    "<meta charset=shift_jis>",
    "<meta http-equiv=Content-Type content=\"text/html; charset=koi8-r\">",
    "<?xml version=\"1.0\" encoding=\"euc-kr\"?>",
    "<meta charset=iso-2022-jp>",
    "<meta charset=gb18030>",
    "<!-- <meta charset=big5> -->",
};

std::string buildFile(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return std::string(reinterpret_cast<const char*>(data), size);
  const std::uint8_t mode = data[0];
  const std::uint8_t shift = data[1];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  static constexpr std::string_view Marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  const std::string mark = std::string(Marks[mode & 3]) + std::string(Declarations[(shift >> 3) & 7]);
  const bool wide = (mode & 3) >= 2;
  std::string unit = wide ? ((mode & 3) == 2 ? std::string("a\0", 2) : std::string("\0a", 2)) : "a";
  // Non-ASCII padding takes the unmarked file through the UTF-8 or single-byte decision early.
  if ((mode & 0x30) == 0x10 && !wide) unit = "\xC3\xA9";
  if ((mode & 0x30) == 0x20 && !wide) unit = "\xE9";
  // Four-byte padding after one ASCII byte puts pairs across the chunk borders of UTF-8 served as bytes.
  if ((mode & 0x30) == 0x30 && !wide) unit = "\xF0\x9F\x98\x80";
  const std::size_t border = Borders[(mode >> 2) & 3];
  const std::size_t back = shift % 8;
  std::size_t padBytes = border > back + mark.size() ? border - back - mark.size() : 0;
  std::string file(mark);
  if (unit.size() == 4) file += 'a';
  file.reserve(border + rest.size() + unit.size());
  for (; padBytes >= unit.size(); padBytes -= unit.size()) file += unit;
  file.append(padBytes, 'a');
  file += rest;
  return file;
}

QStringList chunksOf(FileText& text) {
  QStringList chunks;
  text.forEachChunk([&](const ChunkView& chunk) { chunks.append(chunk.mid(0, chunk.size())); });
  return chunks;
}

void checkChunks(const QStringList& chunks, const QString& text) {
  FUZZ_CHECK(!chunks.isEmpty());
  for (qsizetype i = 0; i + 1 < chunks.size(); ++i) FUZZ_CHECK(chunks[i].size() == FileText::ChunkSize);
  FUZZ_CHECK(chunks.back().size() <= FileText::ChunkSize);
  FUZZ_CHECK(chunks.size() == 1 || !chunks.back().isEmpty());
  FUZZ_CHECK(chunks.join(QString()) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = buildFile(data, size);
  const QString text = DecodeFileText(file);
  const DetectedEncoding detected = DetectTextEncoding(file);
  if (detected.encoding == TextEncoding::Utf8)
    FUZZ_CHECK(text == testing::ReferenceUtf8Decode(std::string_view(file).substr(detected.bodyOffset)));

  QStringList fromBytes;
  ForEachChunkOfBytes(file, [&](const ChunkView& chunk) { fromBytes.append(chunk.mid(0, chunk.size())); });
  checkChunks(fromBytes, text);

  FileText whole(std::make_unique<MemorySource>(file), FileText::Reading::Whole);
  checkChunks(chunksOf(whole), text);
  FileText streamed(std::make_unique<MemorySource>(file), FileText::Reading::Streamed);
  checkChunks(chunksOf(streamed), text);
  FileText reopened([&] { return std::make_unique<MemorySource>(file); }, FileText::Reading::Streamed);
  checkChunks(chunksOf(reopened), text);
  // Read once, UTF-8 served as it is checked: a start again voids every chunk before it.
  FileText once([&] { return std::make_unique<MemorySource>(file); }, FileText::Reading::Streamed);
  QStringList served;
  once.forEachChunk([&](const ChunkView& chunk) { served.append(chunk.mid(0, chunk.size())); },
                    [&] { served.clear(); });
  checkChunks(served, text);
  return 0;
}
