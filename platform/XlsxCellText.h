#pragma once

#include <QStringView>

namespace ferrowend {

// A cell's text as libxlsxwriter is given it, so that a reader decodes exactly `text` again. The library
// writes XML's own escapes and turns the C0 controls but TAB and LF into _xHHHH_ itself; what it would
// pass on raw although XML 1.0 cannot hold it (NUL, U+FFFE, U+FFFF, a lone half of a surrogate pair) is
// written as _xHHHH_ here, and a literal "_" that a reader could take for the start of such an escape
// becomes _x005F_. Writes UTF-8 at `out`, which has room for XlsxCellTextRoom(text.size()) bytes, and
// returns the end. No allocation: a million cells share one buffer.
char* AppendXlsxCellText(char* out, QStringView text);

constexpr qsizetype XlsxCellTextRoom(qsizetype units) {
  return 7 * units;
}

}  // namespace ferrowend
