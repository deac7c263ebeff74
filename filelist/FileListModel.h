#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace ferrowend {

inline constexpr char16_t FileListCaption[] = u" HTML File(s)";

// The file list: full paths in the order added, duplicates allowed, positions counted from 1. Shown as
// one column whose header is " HTML File(s)".
class FileListModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void append(const QString& path);
  void append(const QStringList& paths);
  int count() const { return static_cast<int>(entries_.size()); }
  const QString& entry(int position) const { return entries_.at(position - 1); }
  const QStringList& entries() const { return entries_; }
  void remove(int position);
  // Exchanges the texts of two entries; the entries themselves stay where they are.
  void exchange(int first, int second);
  void clear();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList entries_;
};

// True when some entry equals the text exactly, case included.
bool IsInList(const FileListModel& list, const QString& text);

}  // namespace ferrowend
