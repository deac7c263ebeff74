#pragma once

#include <string_view>

namespace ferrowend {

// The results text file's layout, for every writer of it: a caption line, then one line per row. In a
// line every cell that is not empty is followed by a TAB (an empty one adds nothing, so later cells move
// left), and every line ends in CR LF; nothing is padded, quoted or escaped. The caption line holds the
// captions of the columns whose first-row cell is not empty.
//
// Only the encoding differs between writers: `Encoder` gives isEmpty(cell) and text(cell) for each kind
// of cell it is handed, and ascii(std::string_view) for the layout's own bytes.
template <class Encoder>
class ResultsTextLines {
 public:
  static constexpr std::string_view CellEnd = "\t";
  static constexpr std::string_view LineEnd = "\r\n";
  // The most bytes the layout adds to a line of `cells` cells.
  static constexpr std::size_t LayoutBytes(std::size_t cells) {
    return cells * CellEnd.size() + LineEnd.size();
  }

  explicit ResultsTextLines(Encoder& out) : out_(out) {}

  template <class Caption, class FirstRowCell>
  void caption(const Caption& caption, const FirstRowCell& firstRowCell) {
    if (!out_.isEmpty(firstRowCell)) put(caption);
  }
  template <class Cell>
  void cell(const Cell& cell) {
    if (!out_.isEmpty(cell)) put(cell);
  }
  void endLine() { out_.ascii(LineEnd); }

 private:
  template <class Text>
  void put(const Text& text) {
    out_.text(text);
    out_.ascii(CellEnd);
  }

  Encoder& out_;
};

}  // namespace ferrowend
