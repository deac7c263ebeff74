/*
 * Shows the root rows of a model as a table of fixed-height rows under a ReportHeader that sits in
 * the viewport's top margin. The vertical scroll bar counts whole rows, its value being the first
 * row shown, while the horizontal one counts pixels and sets the header's offset, so cell
 * positions come from the header and rowTop. Resets, insertions and removals all reach
 * rowsChanged, which refreshes the header note and the scroll ranges and repaints only when a
 * shown row may have changed. Painting draws each shown cell of the dirty rows with the style's
 * row panel and then the item delegate.
 */
#include "app/ReportView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace ferrowend {
namespace {

constexpr int RowPadding = 2;  // above and below the text, room for the focus frame

// Squeezes 64-bit row arithmetic, such as a far row times the row height, into int range.
int clampToInt(qint64 value) {
  return static_cast<int>(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// Places a cell among the shown columns, so the style joins the row panel across them; a single
// shown column is OnlyOne.
QStyleOptionViewItem::ViewItemPosition positionInRow(int column, int first, int last) {
  if (first == last) return QStyleOptionViewItem::OnlyOne;
  if (column == first) return QStyleOptionViewItem::Beginning;
  return column == last ? QStyleOptionViewItem::End : QStyleOptionViewItem::Middle;
}

}  // namespace

ReportView::ReportView(QWidget* parent) : QAbstractItemView(parent), header_(new ReportHeader(this)) {
  header_->setSectionResizeMode(QHeaderView::Interactive);
  header_->setStretchLastSection(false);
  header_->setSectionsClickable(false);
  header_->setHighlightSections(false);
  header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setSelectionBehavior(SelectRows);
  setSelectionMode(SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Any change to the columns' sizes or count moves the scroll ranges and repaints.
  const auto columnsChanged = [this] {
    updateGeometries();
    viewport()->update();
  };
  connect(header_, &QHeaderView::sectionResized, this, columnsChanged);
  connect(header_, &QHeaderView::sectionCountChanged, this, columnsChanged);
  connect(header_, &QHeaderView::geometriesChanged, this, columnsChanged);
  // The row height must be known before the first layout, which divides by it.
  updateRowHeight();
}

// The base destructors hide the header, whose signals must not reach this part of the view any more.
ReportView::~ReportView() {
  QObject::disconnect(header_, nullptr, this, nullptr);
  QObject::disconnect(rowsRemoved_);
}

void ReportView::setModel(QAbstractItemModel* model) {
  // Removals in the model being replaced no longer reach this view.
  QObject::disconnect(rowsRemoved_);
  QAbstractItemView::setModel(model);
  header_->setModel(model);
  // The base class has no hook after a removal, only before it.
  if (model) {
    rowsRemoved_ =
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent, int first) {
          // Only removals among the root rows matter; first is the first row removed.
          if (parent == rootIndex()) rowsChanged(first);
        });
  }
  // Row 0 is never below the shown rows, so this always repaints.
  rowsChanged(0);
}

void ReportView::reset() {
  QAbstractItemView::reset();
  rowsChanged(0);
}

void ReportView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsInserted(parent, start, end);
  if (parent == rootIndex()) rowsChanged(start);
}

void ReportView::setHeaderNote(std::function<QStringList()> note) {
  note_ = std::move(note);
  header_->setNote(note_ ? note_() : QStringList());
}

// Rows added below the shown ones change only the scroll bar and the note, so a long append repaints
// nothing else.
void ReportView::rowsChanged(int firstChangedRow) {
  if (note_) header_->setNote(note_());
  updateGeometries();
  // With rows 10 to 29 in whole view, a change at row 30 or earlier repaints, the partly shown row
  // included; an append at row 31 only moves the scroll range.
  if (firstChangedRow <= firstRow() + wholeRowsShown()) viewport()->update();
}

int ReportView::rowCount() const {
  return model() ? model()->rowCount(rootIndex()) : 0;
}

int ReportView::columnCount() const {
  return model() ? model()->columnCount(rootIndex()) : 0;
}

int ReportView::firstRow() const {
  return verticalScrollBar()->value();
}

int ReportView::wholeRowsShown() const {
  // The partly shown bottom row does not count, and the answer is at least 1 even in a viewport
  // lower than a row: 100 pixels of 20-pixel rows give 5.
  return qMax(1, viewport()->height() / rowHeight_);
}

int ReportView::rowAt(int y) const {
  // Rounds down for points above the viewport too: with 20-pixel rows y = -1 gives firstRow() - 1,
  // where plain division would give firstRow().
  const qint64 rows = y >= 0 ? y / rowHeight_ : (qint64(y) - rowHeight_ + 1) / rowHeight_;
  return clampToInt(firstRow() + rows);
}

int ReportView::rowTop(int row) const {
  return clampToInt((qint64(row) - firstRow()) * rowHeight_);
}

void ReportView::updateRowHeight() {
  const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
  // A row fits the text or a check indicator, whichever is taller, plus padding: 16 and 13 pixels
  // give 20.
  const int height = qMax(fontMetrics().height(), indicator) + 2 * RowPadding;
  if (height == rowHeight_) return;
  rowHeight_ = height;
  updateGeometries();
  viewport()->update();
}

void ReportView::changeEvent(QEvent* event) {
  QAbstractItemView::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) updateRowHeight();
}

void ReportView::updateGeometries() {
  // Showing or hiding a scroll bar resizes the viewport, which calls back here.
  if (updatingGeometries_) return;
  const QScopedValueRollback guard(updatingGeometries_, true);
  // A hidden header takes no room; a shown one is bounded by its own minimum and maximum height.
  const int headerHeight =
      header_->isHidden()
          ? 0
          : qBound(header_->minimumHeight(), header_->sizeHint().height(), header_->maximumHeight());
  const QMargins margins(0, headerHeight, 0, 0);
  // Setting margins resizes the viewport, so it is done only when they differ.
  if (viewportMargins() != margins) setViewportMargins(margins);
  const QRect area = viewport()->geometry();
  header_->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);

  const int pageRows = wholeRowsShown();
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setPageStep(pageRows);
  // With 100 rows and 20 in view the range is 0 to 80, so the last page ends at the last row.
  verticalScrollBar()->setRange(0, qMax(0, rowCount() - pageRows));
  horizontalScrollBar()->setSingleStep(qMax(1, 3 * fontMetrics().averageCharWidth()));
  horizontalScrollBar()->setPageStep(area.width());
  horizontalScrollBar()->setRange(0, qMax(0, header_->length() - area.width()));
  header_->setOffset(horizontalScrollBar()->value());
  QAbstractItemView::updateGeometries();
}

// Rows are painted from firstRow() on each paint, so any scroll repaints the whole viewport
// instead of shifting pixels, and dy is not needed.
void ReportView::scrollContentsBy(int dx, int /*dy*/) {
  if (dx != 0) header_->setOffset(horizontalScrollBar()->value());
  viewport()->update();
}

int ReportView::horizontalOffset() const {
  return horizontalScrollBar()->value();
}

int ReportView::verticalOffset() const {
  // The base class gets pixels: the first row times the row height.
  return clampToInt(qint64(firstRow()) * rowHeight_);
}

bool ReportView::isIndexHidden(const QModelIndex& /*index*/) const {
  return false;
}

QRect ReportView::visualRect(const QModelIndex& index) const {
  // Indexes of another model or parent have no place here.
  if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()) return {};
  return {header_->sectionViewportPosition(index.column()), rowTop(index.row()),
          header_->sectionSize(index.column()), rowHeight_};
}

QModelIndex ReportView::indexAt(const QPoint& point) const {
  const int row = rowAt(point.y());
  const int column = header_->logicalIndexAt(point.x());
  // A point right of the last section gives column -1.
  if (row < 0 || row >= rowCount() || column < 0) return {};
  return model()->index(row, column, rootIndex());
}

void ReportView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()) return;
  const int row = index.row();
  const int pageRows = wholeRowsShown();
  int top = firstRow();
  switch (hint) {
    case EnsureVisible:
      if (row < top) {
        top = row;
      } else if (row >= top + pageRows) {
        top = row - pageRows + 1;
      }
      break;
    case PositionAtTop:
      top = row;
      break;
    case PositionAtBottom:
      top = row - pageRows + 1;
      break;
    case PositionAtCenter:
      // Row 35 with 20 rows in view gives top 25.
      top = row - pageRows / 2;
      break;
  }
  verticalScrollBar()->setValue(top);

  // Sideways only when none of the cell shows, so moving down a wide column keeps the reader's place.
  const int left = header_->sectionPosition(index.column());
  const int right = left + header_->sectionSize(index.column());
  const int shownLeft = horizontalScrollBar()->value();
  const int shownRight = shownLeft + viewport()->width();
  if (right <= shownLeft) {
    horizontalScrollBar()->setValue(left);
  } else if (left >= shownRight) {
    // Shows the cell's right edge but never scrolls past its left: in a 400-pixel view a cell at
    // 500 to 700 gives 300, one at 500 to 1000 gives 500.
    horizontalScrollBar()->setValue(qMin(left, right - viewport()->width()));
  }
}

QModelIndex ReportView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers /*modifiers*/) {
  const int rows = rowCount();
  if (rows == 0 || columnCount() == 0) return {};
  const QModelIndex current = currentIndex();
  // Without a current index any move starts at the first cell.
  if (!current.isValid()) return model()->index(0, 0, rootIndex());
  const int page = wholeRowsShown();
  qint64 row = current.row();
  switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
      --row;
      break;
    case MoveDown:
    case MoveNext:
      ++row;
      break;
    case MovePageUp:
      row -= page;
      break;
    case MovePageDown:
      row += page;
      break;
    case MoveHome:
      row = 0;
      break;
    case MoveEnd:
      row = rows - 1;
      break;
    // Rows are the unit of selection; sideways keys reveal the rest of long texts instead.
    case MoveLeft:
      horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case MoveRight:
      horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
  }
  // Page down on row 95 of 100 rows with 20 in view lands on row 99; sideways moves leave the row
  // as it was.
  return model()->index(static_cast<int>(std::clamp<qint64>(row, 0, rows - 1)), current.column(),
                        rootIndex());
}

void ReportView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (!selectionModel()) return;
  const QRect area = rect.normalized();
  // The rectangle selects whole rows, every column, clipped to the model's rows.
  const int top = qMax(0, rowAt(area.top()));
  const int bottom = qMin(rowCount() - 1, rowAt(area.bottom()));
  QItemSelection selection;
  if (top <= bottom && columnCount() > 0) {
    selection.select(model()->index(top, 0, rootIndex()),
                     model()->index(bottom, columnCount() - 1, rootIndex()));
  }
  // An empty selection still goes through, so a clearing command takes effect.
  selectionModel()->select(selection, command);
}

QRegion ReportView::visualRegionForSelection(const QItemSelection& selection) const {
  const int shownTop = firstRow();
  const int shownBottom = shownTop + wholeRowsShown();  // the partly shown row too
  QRegion region;
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid() || range.parent() != rootIndex()) continue;
    const int top = qMax(range.top(), shownTop);
    const int bottom = qMin(range.bottom(), shownBottom);
    if (top > bottom) continue;
    // Sections may be moved, so the range's logical ends can lie either way round on screen; both
    // edges are taken.
    const int left =
        qMin(header_->sectionViewportPosition(range.left()), header_->sectionViewportPosition(range.right()));
    const int right =
        qMax(header_->sectionViewportPosition(range.left()) + header_->sectionSize(range.left()),
             header_->sectionViewportPosition(range.right()) + header_->sectionSize(range.right()));
    region += QRect(left, rowTop(top), right - left, (bottom - top + 1) * rowHeight_);
  }
  return region;
}

void ReportView::initViewItemOption(QStyleOptionViewItem* option) const {
  QAbstractItemView::initViewItemOption(option);
  option->showDecorationSelected = true;  // a selected row is highlighted across each whole cell
}

void ReportView::paintEvent(QPaintEvent* event) {
  const QRect area = event->rect();
  const int top = qMax(0, rowAt(area.top()));
  const int bottom = qMin(rowCount() - 1, rowAt(area.bottom()));
  const int columns = columnCount();
  if (top > bottom || columns == 0) return;

  // Hidden and zero-width columns are left out when finding the first and last shown ones, so the
  // row panel is joined across the rest.
  int firstColumn = -1;
  int lastColumn = -1;
  for (int column = 0; column < columns; ++column) {
    if (header_->isSectionHidden(column) || header_->sectionSize(column) <= 0) continue;
    if (firstColumn < 0) firstColumn = column;
    lastColumn = column;
  }
  if (firstColumn < 0) return;

  QPainter painter(viewport());
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // Each cell starts again from the base state, since the flags below are added per cell.
  const QStyle::State state = option.state;
  const QModelIndex current = currentIndex();
  const bool focused = hasFocus();
  for (int row = top; row <= bottom; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const int x = header_->sectionViewportPosition(column);
      const int width = header_->sectionSize(column);
      // Cells wholly outside the dirty rectangle are skipped.
      if (width <= 0 || x + width <= area.left() || x > area.right()) continue;
      const QModelIndex index = model()->index(row, column, rootIndex());
      option.rect = QRect(x, rowTop(row), width, rowHeight_);
      option.state = state;
      if (!(model()->flags(index) & Qt::ItemIsEnabled)) option.state &= ~QStyle::State_Enabled;
      if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
      if (focused && index == current) option.state |= QStyle::State_HasFocus;
      option.features.setFlag(QStyleOptionViewItem::Alternate, alternatingRowColors() && row % 2 == 1);
      option.viewItemPosition = positionInRow(column, firstColumn, lastColumn);
      // The row panel comes first, so the selection colour spans the cell beneath the delegate's
      // drawing.
      style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
      itemDelegateForIndex(index)->paint(&painter, option, index);
    }
  }
}

}  // namespace ferrowend
