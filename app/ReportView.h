#pragma once

#include "app/ReportViewHeader.h"

#include <QAbstractItemView>
#include <QHeaderView>

#include <functional>

namespace ferrowend {

// A report list for flat table models whose rows all have one height. Every position is worked out
// from the row number, so adding rows costs the same whether the model holds ten or a million.
// The vertical scroll bar counts rows, which keeps any int row count in range; one whole row is
// selected at a time.
class ReportView : public QAbstractItemView {
  // No Q_OBJECT: the view declares no signals or slots of its own, so it needs no moc.
 public:
  explicit ReportView(QWidget* parent = nullptr);
  ~ReportView() override;

  // The column captions; the user sizes the columns with its dividers.
  ReportHeader* header() const { return header_; }
  int rowHeight() const { return rowHeight_; }
  int firstRow() const;  // the top row shown
  int wholeRowsShown() const;
  // The header shows what this gives (a count, longest form first), asked again whenever rows come or go.
  void setHeaderNote(std::function<QStringList()> note);

  void setModel(QAbstractItemModel* model) override;
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void reset() override;
  // Type-to-find would read every row of a million-row table on each key; the lists do without it.
  void keyboardSearch(const QString&) override {}

 protected:
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void updateGeometries() override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void initViewItemOption(QStyleOptionViewItem* option) const override;
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* event) override;

 private:
  int rowCount() const;
  int columnCount() const;
  // Rows above or below the model are returned as they fall; callers clamp.
  int rowAt(int y) const;
  int rowTop(int row) const;
  void rowsChanged(int firstChangedRow);
  void updateRowHeight();

  ReportHeader* header_;
  std::function<QStringList()> note_;
  int rowHeight_ = 1;
  bool updatingGeometries_ = false;
  QMetaObject::Connection rowsRemoved_;
};

}  // namespace ferrowend
