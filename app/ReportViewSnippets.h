#pragma once

#include "results/SnippetDisplay.h"

#include <QList>
#include <QStyledItemDelegate>

#include <functional>

namespace ferrowend {

inline constexpr char16_t EllipsisMark = u'\u2026';  // …

// A run placed on the line, x from the text's left edge.
struct PlacedRun {
  DisplayRun run;
  qreal x = 0;
  bool operator==(const PlacedRun&) const = default;
};

// How wide a text is drawn, bold for the match.
using MeasureText = std::function<qreal(QStringView text, bool bold)>;

// Fits the runs into the width: all of them when they fit; else cut at the right with "…", unless that
// would cut the match, in which case text before it is left out behind a leading "…" so the match shows.
// The "…" pieces are marks.
QList<PlacedRun> FitSnippetRuns(const QList<DisplayRun>& runs, qreal width, const MeasureText& measure);

// Draws the results list's rows: the path elided in its middle, so the file's name stays in sight; a Value
// that says where its match is (MatchSpanRole) as one line with its line breaks and tabs shown as marks
// and the match in bold; and the whole path and Value as the row's tooltip.
class SnippetDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace ferrowend
