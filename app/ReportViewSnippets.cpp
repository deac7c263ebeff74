#include "app/ReportViewSnippets.h"

#include "results/ResultsTableModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace ferrowend {
namespace {

// One character (a surrogate pair whole) of a run, the unit a line is cut at.
struct Piece {
  qsizetype run;
  qsizetype start;
  qsizetype length;
  qreal width;
};

QList<Piece> piecesOf(const QList<DisplayRun>& runs, const MeasureText& measure) {
  QList<Piece> pieces;
  for (qsizetype r = 0; r < runs.size(); ++r) {
    const QString& text = runs[r].text;
    for (qsizetype i = 0; i < text.size();) {
      const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      pieces.append({r, i, length, measure(QStringView(text).sliced(i, length), runs[r].match)});
      i += length;
    }
  }
  return pieces;
}

// The left edge of every piece, and the line's end after them.
QList<qreal> edgesOf(const QList<Piece>& pieces) {
  QList<qreal> edges{0};
  for (const Piece& piece : pieces) edges.append(edges.back() + piece.width);
  return edges;
}

// The pieces [from, to) as runs, with an ellipsis where text is left out, placed from x = 0.
QList<PlacedRun> place(const QList<DisplayRun>& runs, const QList<Piece>& pieces, qsizetype from,
                       qsizetype to, const MeasureText& measure) {
  QList<DisplayRun> shown;
  const DisplayRun ellipsis{QString(QChar(EllipsisMark)), false, true};
  if (from > 0) shown.append(ellipsis);
  for (qsizetype i = from; i < to; ++i) {
    const Piece& piece = pieces[i];
    const DisplayRun& run = runs[piece.run];
    const QStringView text = QStringView(run.text).sliced(piece.start, piece.length);
    if (i > from && pieces[i - 1].run == piece.run) {
      shown.back().text.append(text);
    } else {
      shown.append({text.toString(), run.match, run.mark});
    }
  }
  if (to < pieces.size()) shown.append(ellipsis);
  QList<PlacedRun> placed;
  qreal x = 0;
  for (const DisplayRun& run : shown) {
    placed.append({run, x});
    x += measure(run.text, run.match);
  }
  return placed;
}

}  // namespace

QList<PlacedRun> FitSnippetRuns(const QList<DisplayRun>& runs, qreal width, const MeasureText& measure) {
  const QList<Piece> pieces = piecesOf(runs, measure);
  const qsizetype count = pieces.size();
  const QList<qreal> edges = edgesOf(pieces);
  if (edges.back() <= width) return place(runs, pieces, 0, count, measure);

  const qreal ellipsis = measure(QStringView(&EllipsisMark, 1), false);
  qsizetype matchBegin = -1;
  qsizetype matchEnd = 0;
  for (qsizetype i = 0; i < count; ++i) {
    if (!runs[pieces[i].run].match) continue;
    if (matchBegin < 0) matchBegin = i;
    matchEnd = i + 1;
  }
  // The most that fits from a start, with an ellipsis in front of a cut start and after a cut end.
  const auto fitFrom = [&](qsizetype from) {
    const qreal lead = from > 0 ? ellipsis : 0;
    qsizetype to = from;
    while (to < count && lead + edges[to + 1] - edges[from] + (to + 1 < count ? ellipsis : 0) <= width) {
      ++to;
    }
    return to;
  };

  qsizetype from = 0;
  qsizetype to = fitFrom(0);
  if (matchBegin >= 0 && to < matchEnd) {
    // Leave out text before the match until the match's end fits; never start past the match.
    from = qMin<qsizetype>(1, matchBegin);
    while (from < matchBegin && fitFrom(from) < matchEnd) ++from;
    to = fitFrom(from);
  }
  return place(runs, pieces, from, to, measure);
}

void SnippetDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->textElideMode = Qt::ElideMiddle;
}

void SnippetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  const QVariant span = index.data(MatchSpanRole);
  if (!span.isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  // The style's text has its line feeds made line separators, which would draw as nothing: the marks
  // are made from the Value itself.
  const QString value = index.data(Qt::DisplayRole).toString();
  item.text.clear();  // the style draws the cell's background, selection and focus; the text is drawn here
  const QWidget* widget = item.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect area = item.rect.adjusted(margin, 0, -margin, 0);
  QFont plain = item.font;
  plain.setBold(false);  // the match is the bold part of the row
  QFont bold = item.font;
  bold.setBold(true);
  const QFontMetricsF plainMetrics(plain);
  const QFontMetricsF boldMetrics(bold);
  const MeasureText measure = [&](QStringView text, bool match) {
    return (match ? boldMetrics : plainMetrics).horizontalAdvance(text.toString());
  };

  const bool selected = item.state & QStyle::State_Selected;
  const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                                           : QPalette::Inactive;
  const QColor ink = item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
  QColor markInk = ink;
  markInk.setAlphaF(0.5f);
  const QColor matchBackground(255, 226, 120);

  const qreal lineHeight = qMax(plainMetrics.height(), boldMetrics.height());
  const qreal top = area.top() + (area.height() - lineHeight) / 2;
  const qreal baseline = top + qMax(plainMetrics.ascent(), boldMetrics.ascent());
  painter->save();
  painter->setClipRect(area);
  for (const PlacedRun& placed :
       FitSnippetRuns(SnippetDisplayRuns(value, span.value<TextSpan>()), area.width(), measure)) {
    const DisplayRun& run = placed.run;
    const qreal x = area.left() + placed.x;
    if (run.match && !selected) {
      painter->fillRect(QRectF(x, top, measure(run.text, true), lineHeight), matchBackground);
    }
    painter->setFont(run.match ? bold : plain);
    painter->setPen(run.mark ? markInk : ink);
    painter->drawText(QPointF(x, baseline), run.text);
  }
  painter->restore();
}

bool SnippetDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event && event->type() == QEvent::ToolTip && index.isValid()) {
    const QAbstractItemModel* model = index.model();
    for (int column = 0; column < model->columnCount(index.parent()); ++column) {
      const QModelIndex value = index.siblingAtColumn(column);
      const QVariant span = value.data(MatchSpanRole);
      if (!span.isValid()) continue;
      const QString file = index.siblingAtColumn(0).data().toString();
      QToolTip::showText(event->globalPos(),
                         SnippetToolTip(file, value.data().toString(), span.value<TextSpan>()), view,
                         option.rect);
      return true;
    }
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace ferrowend
