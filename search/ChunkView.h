#pragma once

#include "search/Utf8PositionMap.h"

#include <QString>

#include <string_view>

namespace ferrowend {

// One chunk of a file's text, as the file reader serves it: single-byte Windows-1252 bytes (one byte is
// one character), decoded UTF-16, or valid UTF-8 bytes counted in the UTF-16 units they decode to.
// Positions and sizes count characters (UTF-16 units) in every form.
class ChunkView {
 public:
  enum class Form { SingleByte, Utf16, Utf8 };

  static ChunkView fromSingleByte(std::string_view bytes) {
    return ChunkView(Form::SingleByte, bytes, {}, static_cast<qsizetype>(bytes.size()), nullptr);
  }
  static ChunkView fromUtf16(QStringView units) {
    return ChunkView(Form::Utf16, {}, units, units.size(), nullptr);
  }
  // Complete, valid sequences decoding to `units` UTF-16 units; `map` (reset to these bytes) spares
  // each look-up of a position a walk from the start.
  static ChunkView fromUtf8(std::string_view bytes, qsizetype units, const Utf8PositionMap* map = nullptr) {
    return ChunkView(Form::Utf8, bytes, {}, units, map);
  }

  Form form() const { return form_; }
  bool isSingleByte() const { return form_ == Form::SingleByte; }
  bool isUtf8() const { return form_ == Form::Utf8; }
  // The single-byte or UTF-8 bytes.
  std::string_view bytes() const { return bytes_; }
  // The UTF-16 units of a decoded chunk; empty in the other forms.
  QStringView units() const { return units_; }
  qsizetype size() const { return size_; }
  // The characters from the 0-based start, decoded.
  QString mid(qsizetype start, qsizetype length) const;
  // Of a UTF-8 chunk: where the character holding the 0-based unit begins (the size past the end).
  Utf8Place utf8Place(qsizetype unit) const { return map_ ? map_->place(unit) : PlaceOfUnit(bytes_, unit); }
  // Of a UTF-8 chunk: the units before the byte, where a sequence starts.
  qsizetype utf8UnitsBefore(std::size_t byte) const {
    return map_ ? map_->unitsBefore(byte) : static_cast<qsizetype>(Utf8UnitCount(bytes_.substr(0, byte)));
  }

 private:
  ChunkView(Form form, std::string_view bytes, QStringView units, qsizetype size, const Utf8PositionMap* map)
      : bytes_(bytes), units_(units), size_(size), map_(map), form_(form) {}

  std::string_view bytes_;
  QStringView units_;
  qsizetype size_;
  const Utf8PositionMap* map_;
  Form form_;
};

}  // namespace ferrowend
