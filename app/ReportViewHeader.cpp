/*
 * Works out where a header's count note fits and draws it there. PlaceHeaderNote tries each form,
 * longest first, right of the last column and then inside it. place() measures the rightmost shown
 * column, its caption and every form, and hands them to PlaceHeaderNote. paintEvent and shownNote
 * both call place(), so the note drawn and the note reported always agree at the current size.
 */
#include "app/ReportViewHeader.h"

#include <QPaintEvent>
#include <QPainter>

namespace ferrowend {

NotePlace PlaceHeaderNote(const HeaderRoom& room, const QList<int>& formWidths, int margin) {
  // When the last column runs past the shown width, the note goes against the visible edge instead
  // of the hidden divider.
  const int divider = qMin(room.lastRight, room.width);
  for (int form = 0; form < formWidths.size(); ++form) {
    const int needed = formWidths[form] + 2 * margin;
    // For example, width 500, lastRight 420, form 60, margin 6: needed is 72, and 80 is free, so
    // the note spans 434 to 494.
    if (room.width - room.lastRight >= needed)
      return {form, room.width - margin - formWidths[form], room.width - margin};
    if (divider - room.captionRight >= needed)
      return {form, divider - margin - formWidths[form], divider - margin};
  }
  return {};
}

void ReportHeader::setNote(const QStringList& forms) {
  // Repainting only on a change keeps repeated identical counts from redrawing the header.
  if (forms == forms_) return;
  forms_ = forms;
  viewport()->update();
}

QString ReportHeader::shownNote() const {
  const NotePlace spot = place();
  return spot.form < 0 ? QString() : forms_[spot.form];
}

QFont ReportHeader::noteFont() const {
  // A count is no caption: the plain weight sets it apart from the bold captions.
  QFont font = this->font();
  font.setBold(false);
  return font;
}

NotePlace ReportHeader::place() const {
  if (forms_.isEmpty()) return {};
  HeaderRoom room{viewport()->width(), 0, 0};
  int last = -1;
  // This scans visual positions from the right, skipping hidden and zero-width sections. With no
  // such column, room stays zero and the whole width is free.
  for (int visual = count() - 1; visual >= 0 && last < 0; --visual) {
    const int logical = logicalIndex(visual);
    if (!isSectionHidden(logical) && sectionSize(logical) > 0) last = logical;
  }
  if (last >= 0) {
    const int left = sectionViewportPosition(last);
    const int captionMargin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    const QString caption = model() ? model()->headerData(last, orientation()).toString() : QString();
    room.lastRight = left + sectionSize(last);
    room.captionRight = left + 2 * captionMargin + fontMetrics().horizontalAdvance(caption);
  }
  const QFontMetrics metrics(noteFont());
  QList<int> widths;
  for (const QString& form : forms_) widths.append(metrics.horizontalAdvance(form));
  return PlaceHeaderNote(room, widths, metrics.averageCharWidth());
}

void ReportHeader::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  const NotePlace spot = place();
  if (spot.form < 0) return;
  QPainter painter(viewport());
  painter.setFont(noteFont());
  QColor ink = palette().color(QPalette::ButtonText);
  // The note is dimmed below the caption colour.
  ink.setAlphaF(0.7f);
  painter.setPen(ink);
  const QRect area(spot.left, 0, spot.right - spot.left, viewport()->height());
  painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, forms_[spot.form]);
}

}  // namespace ferrowend
