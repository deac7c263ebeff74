#include "app/PaintPacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>

namespace ferrowend {

PaintPacer::PaintPacer(QWidget& window, int frameMs, std::function<void()> beforeFrame)
    : window_(window), frameMs_(frameMs), beforeFrame_(std::move(beforeFrame)) {
  held_.setSingleShot(true);
  held_.setTimerType(Qt::PreciseTimer);
  connect(&held_, &QTimer::timeout, this, [this] { paintHeld(); });
  window_.installEventFilter(this);
}

PaintPacer::~PaintPacer() {
  window_.removeEventFilter(this);
  if (held_.isActive()) {
    held_.stop();
    paintHeld();
  }
}

// Widgets ask their window for a repaint with an update request (posted, or sent by repaint()); the
// window's repaint manager keeps what is dirty until one gets through.
bool PaintPacer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_ || event->type() != QEvent::UpdateRequest || painting_) return false;
  if (sinceFrame_.isValid() && sinceFrame_.elapsed() < frameMs_) {
    if (!held_.isActive()) held_.start(static_cast<int>(frameMs_ - sinceFrame_.elapsed()));
    return true;
  }
  sinceFrame_.restart();
  held_.stop();
  if (beforeFrame_) beforeFrame_();
  return false;
}

void PaintPacer::paintHeld() {
  const QScopedValueRollback guard(painting_, true);
  sinceFrame_.restart();
  if (beforeFrame_) beforeFrame_();
  QEvent request(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(&window_, &request);
}

}  // namespace ferrowend
