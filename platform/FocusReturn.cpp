/*
 * Remembers the focused control when built and, when destroyed, gives focus back to it while its
 * window is still visible.
 */
#include "platform/FocusReturn.h"

#include <QApplication>

namespace ferrowend {

FocusReturn::FocusReturn() : control_(QApplication::focusWidget()) {}

FocusReturn::~FocusReturn() {
  if (!control_ || !control_->window()->isVisible()) return;
  control_->window()->activateWindow();
  control_->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace ferrowend
