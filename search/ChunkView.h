#pragma once

#include <QString>

#include <string_view>

namespace ferrowend {

// One chunk of a file's text, as the file reader serves it: single-byte Windows-1252 bytes (one byte is
// one character) or decoded UTF-16. Positions and sizes count characters either way.
class ChunkView {
 public:
  static ChunkView fromSingleByte(std::string_view bytes) { return ChunkView(bytes, {}, true); }
  static ChunkView fromUtf16(QStringView units) { return ChunkView({}, units, false); }

  bool isSingleByte() const { return singleByte_; }
  std::string_view bytes() const { return bytes_; }
  QStringView units() const { return units_; }
  qsizetype size() const { return singleByte_ ? static_cast<qsizetype>(bytes_.size()) : units_.size(); }
  // The characters from the 0-based start, decoded.
  QString mid(qsizetype start, qsizetype length) const;

 private:
  ChunkView(std::string_view bytes, QStringView units, bool singleByte)
      : bytes_(bytes), units_(units), singleByte_(singleByte) {}

  std::string_view bytes_;
  QStringView units_;
  bool singleByte_;
};

}  // namespace ferrowend
