/*
 * Draws group-box frames as a thin rounded outline with no fill, so the frame's inside shows its
 * own background, and hands every other primitive to the proxied style unchanged.
 */
#include "app/FrameStyle.h"

#include <QPainter>
#include <QStyleOption>

namespace ferrowend {

void FrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  if (element != PE_FrameGroupBox) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // The outline colour Fusion gives its other frames.
  painter->setPen(option->palette.color(QPalette::Window).darker(140));
  painter->setBrush(Qt::NoBrush);
  // The half-pixel inset puts the one-pixel antialiased line on pixel centres inside the rect, so
  // it stays sharp and no edge is clipped.
  painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
  painter->restore();
}

}  // namespace ferrowend
