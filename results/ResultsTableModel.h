#pragma once

#include "results/PreparedBlocks.h"
#include "results/ResultsBatch.h"
#include "results/SnippetDisplay.h"
#include "search/ResultRow.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>

#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace ferrowend {

// The place of the match within a Value (a TextSpan; length 0 when unknown), for drawing it.
inline constexpr int MatchSpanRole = Qt::UserRole + 1;

// The results table: columns "File" and "Value", a check box per row in the File column. Rows stay in
// the order appended. A million rows stay compact: each path kept once for a run of rows, snippet text
// packed in fixed blocks (single-byte text as its bytes; growth never copies what is stored), a 12-byte
// record per row, and each Value built only when asked for.
class ResultsTableModel : public QAbstractTableModel {
  // No Q_OBJECT: the model declares no signals or slots of its own, so it needs no moc.
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Without the base class's virtual row and column counts: views ask for an index per painted cell.
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The whole batch in one insertion; the batch is left empty and can be refilled.
  void append(ResultsBatch&& batch) { append(std::span(&batch, 1)); }
  // Several batches, in order, in one insertion; each is left empty and can be refilled.
  void append(std::span<ResultsBatch> batches);
  void clear();
  qsizetype size() const { return rows_; }
  // How many different paths the rows name.
  qsizetype fileCount() const { return static_cast<qsizetype>(paths_.size()); }
  // 0-based.
  ResultRow row(qsizetype i) const;
  QString file(qsizetype i) const;
  QString value(qsizetype i) const;
  bool ticked(qsizetype i) const;
  TextSpan matchSpan(qsizetype i) const;  // within value(i)

 private:
  struct Record {
    quint32 block;
    quint32 place;  // byte offset in the block, the match's start and the flags above it
    quint32 bits;   // length in characters, and the match's length above it
  };
  // The rows from `first` on, up to the next run's, are this path's.
  struct PathRun {
    qsizetype first;
    quint32 path;
  };
  // Blocks come from the C allocator (see the .cpp), so they go back through free().
  struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
  };
  template <typename T>
  using Block = std::unique_ptr<T[], FreeBlock>;
  struct TextBlock {
    Block<char> bytes;
    qsizetype capacity;
  };

  // Records fill a block of a huge page exactly: a block is resident whole once touched.
  static constexpr qsizetype RecordsPerBlock = qsizetype(HugePageBytes / sizeof(Record));

  const Record& record(qsizetype i) const;
  Record& record(qsizetype i);
  quint32 internPath(const QString& file);
  Record store(const char* bytes, qsizetype size);
  void setTicked(qsizetype i, bool tick);
  void appendRows(ResultsBatch& batch);

  std::vector<QString> paths_;
  QHash<QString, quint32> pathIndex_;
  std::vector<PathRun> pathRuns_;
  std::vector<Block<Record>> recordBlocks_;
  std::vector<TextBlock> textBlocks_;
  qsizetype textUsed_ = 0;  // in the last text block
  qsizetype rows_ = 0;
  PreparedBlocks blocks_;
};

}  // namespace ferrowend
