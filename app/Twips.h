#pragma once

#include <QRect>

namespace ferrowend {

// The layout is given in twips; 15 twips are one pixel. Edges are rounded, so neighbours stay flush.
inline QRect TwipsRect(int left, int top, int width, int height) {
  auto px = [](int twips) { return (twips + 7) / 15; };
  return QRect(QPoint(px(left), px(top)), QPoint(px(left + width) - 1, px(top + height) - 1));
}

inline int TwipsToPixels(int twips) {
  return (twips + 7) / 15;
}

}  // namespace ferrowend
