#pragma once

#include <QProxyStyle>

namespace ferrowend {

// The window's style for the two frames: a line around them and nothing drawn inside, so that their
// inside is their own background (white, or the skin's button face). Fusion fills it a shade darker.
class FrameStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

}  // namespace ferrowend
