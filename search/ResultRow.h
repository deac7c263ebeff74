#pragma once

#include <QString>

namespace ferrowend {

// The results table's column captions.
inline constexpr char16_t FileCaption[] = u"File";
inline constexpr char16_t ValueCaption[] = u"Value";

// One occurrence: the file list entry's text and the snippet around the match. Nothing else.
struct ResultRow {
  QString file;
  QString value;
  bool ticked = false;
  bool operator==(const ResultRow&) const = default;
};

}  // namespace ferrowend
