#pragma once

#include <QHeaderView>
#include <QList>
#include <QStringList>

namespace ferrowend {

// Where a note goes in a header, in header pixels; form is -1 when no form fits.
struct NotePlace {
  int form = -1;
  int left = 0;
  int right = 0;
  bool operator==(const NotePlace&) const = default;
};

// The space a header offers a note beside its captions, from left to right.
struct HeaderRoom {
  int width = 0;         // the header's shown width
  int lastRight = 0;     // where the last shown column ends; 0 without columns
  int captionRight = 0;  // where the last column's caption text ends; 0 without columns
};

// The first form, longest first, that fits (with a margin either side) right of the last column, or else
// inside the last column between its caption and its divider, so the divider stays in sight. The note
// keeps to the right of the space it takes.
NotePlace PlaceHeaderNote(const HeaderRoom& room, const QList<int>& formWidths, int margin);

// A column header that also shows a note (a count) in the space its captions leave free. The note is
// drawn only: it is no caption, and the model's captions stay as they are.
class ReportHeader : public QHeaderView {
 public:
  explicit ReportHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

  void setNote(const QStringList& forms);
  const QStringList& note() const { return forms_; }
  // The form shown at the header's present size, or the empty text.
  QString shownNote() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont noteFont() const;
  NotePlace place() const;

  QStringList forms_;
};

}  // namespace ferrowend
