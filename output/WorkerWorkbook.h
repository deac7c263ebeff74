#pragma once

#include "output/ResultsTable.h"
#include "platform/Workbook.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace ferrowend {

// Writes a workbook on a worker thread. The cells are handed over in batches, so the window thread only
// reads the table while the worker writes, and closing (zipping the file, which cannot yield) no longer
// holds the window: the window thread is served while it waits. A failure of the worker comes back
// through the next call.
class WorkerWorkbook : public Workbook {
 public:
  WorkerWorkbook(std::unique_ptr<Workbook> workbook, Serve serve);
  // A workbook not closed is abandoned: the worker stops after its current batch.
  ~WorkerWorkbook() override;
  WorkerWorkbook(const WorkerWorkbook&) = delete;
  WorkerWorkbook& operator=(const WorkerWorkbook&) = delete;

  void addSheet(const std::vector<double>& widths) override;
  void writeText(int row, int column, const QString& text) override;
  void close() override;
  QString path() const override { return path_; }

  static constexpr std::size_t BatchCells = 4096;
  static constexpr std::size_t QueuedBatches = 4;  // bounds the memory the cells in flight take

 private:
  struct Cell {
    int row;
    int column;
    QString text;
  };
  struct Batch {
    std::optional<std::vector<double>> sheet;  // starts a sheet before the cells
    std::vector<Cell> cells;
  };

  void hand();
  void work();
  void write(Batch& batch);
  template <typename Done>
  void waitServing(std::unique_lock<std::mutex>& lock, Done done);
  void throwFailure(std::unique_lock<std::mutex>& lock);

  std::unique_ptr<Workbook> workbook_;  // used by the worker only, until it has finished
  Serve serve_;
  QString path_;
  Batch pending_;
  bool closeCalled_ = false;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> queue_;
  bool closing_ = false;
  bool finished_ = false;
  bool abandoned_ = false;
  bool failed_ = false;         // cells after a failure are dropped
  std::exception_ptr failure_;  // not yet passed on
  std::thread worker_;
};

}  // namespace ferrowend
