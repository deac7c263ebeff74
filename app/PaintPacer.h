#pragma once

#include "platform/Pacing.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace ferrowend {

// While it lives, a window repaints at most once a frame: a repaint asked for within a frame of the last
// one is held, and done when the frame is due (at a yield that serves timers) or when the pacer ends, so
// a handler that yields per file shows its latest state without painting per file.
class PaintPacer : public QObject {
  // No Q_OBJECT: an event filter needs no moc.
 public:
  // `beforeFrame` runs just before each frame is painted, to bring what it shows up to date.
  explicit PaintPacer(QWidget& window, int frameMs = ferrowend::FrameMs,
                      std::function<void()> beforeFrame = {});
  ~PaintPacer() override;
  PaintPacer(const PaintPacer&) = delete;
  PaintPacer& operator=(const PaintPacer&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void paintHeld();

  QWidget& window_;
  const int frameMs_;
  std::function<void()> beforeFrame_;
  QElapsedTimer sinceFrame_;
  QTimer held_;
  bool painting_ = false;
};

}  // namespace ferrowend
