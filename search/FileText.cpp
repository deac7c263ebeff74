#include "search/FileText.h"

#include <QStringDecoder>

#include <algorithm>

namespace ferrowend {

FileText::FileText(const QString& path) : file_(path), detected_(DetectTextEncoding(file_.bytes())) {}

void FileText::forEachChunk(const std::function<void(const ChunkView&)>& visit) const {
  if (detected_.encoding != TextEncoding::SingleByte) {
    forEachDecodedChunk(visit);
    return;
  }
  const std::string_view text = file_.bytes();
  if (text.empty()) {
    visit(ChunkView::fromSingleByte(text));
    return;
  }
  for (std::size_t at = 0; at < text.size(); at += ChunkSize) {
    visit(ChunkView::fromSingleByte(text.substr(at, ChunkSize)));
  }
}

void FileText::forEachDecodedChunk(const std::function<void(const ChunkView&)>& visit) const {
  QStringConverter::Encoding encoding = QStringConverter::Utf8;
  if (detected_.encoding == TextEncoding::Utf16LE) encoding = QStringConverter::Utf16LE;
  if (detected_.encoding == TextEncoding::Utf16BE) encoding = QStringConverter::Utf16BE;
  // The mark is already skipped; a second one belongs to the text.
  QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);

  constexpr qsizetype InputStep = ChunkSize / 2;
  const std::string_view input = file_.bytes().substr(detected_.bodyOffset);
  QString pending(ChunkSize + decoder.requiredSpace(InputStep) + 4, Qt::Uninitialized);
  QChar* const begin = pending.data();
  QChar* end = begin;
  bool sentAny = false;

  for (std::size_t at = 0; at < input.size(); at += InputStep) {
    const std::string_view step = input.substr(at, InputStep);
    end = decoder.appendToBuffer(end, QByteArrayView(step.data(), static_cast<qsizetype>(step.size())));
    while (end - begin >= ChunkSize) {
      visit(ChunkView::fromUtf16(QStringView(begin, ChunkSize)));
      sentAny = true;
      end = std::copy(begin + ChunkSize, end, begin);
    }
  }
  // A sequence cut off by the end of the file is flushed as a replacement character.
  end = decoder.appendToBuffer(end, QByteArrayView());
  if (end != begin || !sentAny) visit(ChunkView::fromUtf16(QStringView(begin, end)));
}

}  // namespace ferrowend
