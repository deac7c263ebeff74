#include "app/WindowSearchControls.h"

#include "platform/Pacing.h"

#include <QCoreApplication>

#include <chrono>
#include <utility>

namespace ferrowend {

// Asked for between every two files: the window is served every few ms, often enough that a press is
// taken at once, and seldom enough that a run of small pages does not spend its time polling for events.
WindowSearchControls::WindowSearchControls(Window window)
    : window_(std::move(window)),
      serveBetweenFiles_(ServeAtMostEvery(std::chrono::milliseconds(window_.serveMs),
                                          [] { QCoreApplication::processEvents(); })) {
  progressFrame_.setSingleShot(true);
  progressFrame_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&progressFrame_, &QTimer::timeout, [this] { showHeldProgress(); });
}

QString WindowSearchControls::startCaption() const {
  return window_.controls.startStop->text();
}

void WindowSearchControls::setStartCaption(const QString& caption) {
  window_.controls.startStop->setText(caption);
}

// Setting the bar's value measures its text, which costs more than searching a small file, so the run's
// values reach the bar at most once a frame; a reset (a run's end or a stop) shows at once.
void WindowSearchControls::setProgressValue(double percent) {
  heldProgress_ = static_cast<int>(percent / 100.0 * ProgressScale + 0.5);
  if (heldProgress_ != 0 && progressFrame_.isActive()) return;
  showHeldProgress();
  progressFrame_.start(FrameMs);
}

void WindowSearchControls::showHeldProgress() {
  window_.controls.progressBar->setValue(heldProgress_);
}

void WindowSearchControls::setProgressText(const QString& text) {
  // The bar's format treats "%" as a placeholder; a file name may hold one.
  QString format = text;
  window_.controls.progressBar->setFormat(format.replace(u'%', QStringLiteral("%%")));
}

void WindowSearchControls::serveWhileWaiting() {
  QCoreApplication::processEvents();
}

// A box stays up over the window; the rows the run has found are in the table behind it.
void WindowSearchControls::showMessage(const QString& text) {
  window_.resultRows.flush();
  window_.messages.showMessage(text);
}

void WindowSearchControls::showErrorReport(const ErrorReport& report) {
  window_.resultRows.flush();
  window_.errors.showErrorReport(report);
}

QString WindowSearchControls::termText() const {
  return window_.controls.termBox->text();
}

int WindowSearchControls::setCount() const {
  return window_.controls.termSetBox->count();
}

QString WindowSearchControls::setEntry(int index) const {
  return window_.controls.termSetBox->itemText(index);
}

bool WindowSearchControls::optionValue(SearchOption option) const {
  switch (option) {
    case SearchOption::MatchCase:
      return window_.controls.matchCase->isChecked();
    case SearchOption::IgnoreCase:
      return window_.controls.ignoreCase->isChecked();
    case SearchOption::SearchForThis:
      return window_.controls.searchForThis->isChecked();
    case SearchOption::SearchForMultiple:
      return window_.controls.searchForMultiple->isChecked();
  }
  return false;
}

}  // namespace ferrowend
