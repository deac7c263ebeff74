/*
 * Wraps a QStringList as a one-column table. Positions counted from 1 become rows by subtracting
 * one. Each change is bracketed by Qt's model notifications so that attached views update.
 */
#include "filelist/FileListModel.h"

namespace ferrowend {

void FileListModel::append(const QString& path) {
  append(QStringList{path});
}

void FileListModel::append(const QStringList& paths) {
  // An empty list would give a last row before the first one.
  if (paths.isEmpty()) return;
  // With 3 entries, appending 2 announces rows 3 to 4.
  beginInsertRows({}, count(), count() + static_cast<int>(paths.size()) - 1);
  entries_ += paths;
  endInsertRows();
}

void FileListModel::remove(int position) {
  beginRemoveRows({}, position - 1, position - 1);
  entries_.removeAt(position - 1);
  endRemoveRows();
}

void FileListModel::exchange(int first, int second) {
  entries_.swapItemsAt(first - 1, second - 1);
  // Two separate signals are sent because the rows need not be adjacent.
  Q_EMIT dataChanged(index(first - 1, 0), index(first - 1, 0));
  Q_EMIT dataChanged(index(second - 1, 0), index(second - 1, 0));
}

void FileListModel::clear() {
  beginResetModel();
  entries_.clear();
  endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  // The list is flat: a valid parent has no children.
  return parent.isValid() ? 0 : count();
}

int FileListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 1;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  // The tooltip shows the full path as well.
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return entries_.at(index.row());
  return {};
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole) {
    return QString::fromUtf16(FileListCaption);
  }
  return {};
}

bool IsInList(const FileListModel& list, const QString& text) {
  return list.entries().contains(text);
}

}  // namespace ferrowend
