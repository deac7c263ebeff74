#pragma once

#include <QPointer>
#include <QWidget>

namespace ferrowend {

// While it lives a dialog is shown; once it has closed, the keyboard goes back to the control that had
// it. Without a window manager (bare X), and on some compositors, no window had the keyboard after a
// dialog closed, and keys went nowhere.
class FocusReturn {
 public:
  FocusReturn();
  ~FocusReturn();
  FocusReturn(const FocusReturn&) = delete;
  FocusReturn& operator=(const FocusReturn&) = delete;

 private:
  QPointer<QWidget> control_;
};

}  // namespace ferrowend
