#include "app/Form1.h"

#include "app/PaintPacer.h"

#include <QCoreApplication>

namespace ferrowend {

QString Form1::startCaption() const {
  return ui_.button(7)->text();
}

void Form1::setStartCaption(const QString& caption) {
  ui_.button(7)->setText(caption);
}

// Setting the bar's value measures its text, which costs more than searching a small file, so the run's
// values reach the bar at most once a frame; a reset (a run's end or a stop) shows at once.
void Form1::setProgressValue(double percent) {
  heldProgress_ = static_cast<int>(percent / 100.0 * ProgressScale + 0.5);
  if (heldProgress_ != 0 && progressFrame_.isActive()) return;
  showHeldProgress();
  progressFrame_.start(PaintPacer::FrameMs);
}

void Form1::showHeldProgress() {
  ui_.ProgressBar1->setValue(heldProgress_);
}

void Form1::setProgressText(const QString& text) {
  // The bar's format treats "%" as a placeholder; a file name may hold one.
  QString format = text;
  ui_.ProgressBar1->setFormat(format.replace(u'%', QStringLiteral("%%")));
}

// The run sets its pointer for every file; asking the window system for the cursor it already shows
// cost more than searching a small page.
void Form1::setPointer(Pointer pointer) {
  if (pointer == pointer_) return;
  pointer_ = pointer;
  switch (pointer) {
    case Pointer::Default:
      unsetCursor();
      break;
    case Pointer::Busy:
      setCursor(Qt::WaitCursor);
      break;
    case Pointer::Hand:
      setCursor(handPointer_);
      break;
  }
}

// Asked for between every two files: the window is served every few ms, often enough that a press is
// taken at once, and seldom enough that a run of small pages does not spend its time polling for events.
void Form1::processPendingEvents() {
  serveBetweenFiles_();
}

void Form1::serveWhileWaiting() {
  QCoreApplication::processEvents();
}

// A box stays up over the window; the rows the run has found are in the table behind it.
void Form1::showMessage(const QString& text) {
  resultRows_.flush();
  services_.messages.showMessage(text);
}

void Form1::showErrorReport(const ErrorReport& report) {
  resultRows_.flush();
  services_.errors.showErrorReport(report);
}

QString Form1::termText() const {
  return ui_.Text1->text();
}

int Form1::setCount() const {
  return ui_.Combo1->count();
}

QString Form1::setEntry(int index) const {
  return ui_.Combo1->itemText(index);
}

bool Form1::optionValue(SearchOption option) const {
  switch (option) {
    case SearchOption::MatchCase:
      return ui_.Option1->isChecked();
    case SearchOption::IgnoreCase:
      return ui_.Option2->isChecked();
    case SearchOption::SearchForThis:
      return ui_.Option3->isChecked();
    case SearchOption::SearchForMultiple:
      return ui_.Option4->isChecked();
  }
  return false;
}

}  // namespace ferrowend
