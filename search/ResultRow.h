#pragma once

#include <QString>

namespace ferrowend {

// One occurrence: the file list entry's text and the snippet around the match. Nothing else.
struct ResultRow {
  QString file;
  QString value;
  bool ticked = false;
  bool operator==(const ResultRow&) const = default;
};

}  // namespace ferrowend
