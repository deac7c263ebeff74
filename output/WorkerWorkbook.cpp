/*
 * Moves workbook writing to a worker thread. The window thread gathers cells into a pending batch
 * and hands it to a queue bounded at QueuedBatches; the worker pops and writes batches, then
 * closes the inner workbook once close() sets closing and the queue is empty. Every wait on the
 * window thread goes through waitServing, which drops the lock while it serves the window. A
 * worker failure is kept in failure_, later batches are emptied, and the next hand() or close()
 * rethrows it.
 */
#include "output/WorkerWorkbook.h"

#include "platform/Failure.h"
#include "platform/WaitServing.h"

#include <chrono>

namespace ferrowend {

WorkerWorkbook::WorkerWorkbook(std::unique_ptr<Workbook> workbook, Serve serve)
    : workbook_(std::move(workbook)), serve_(std::move(serve)), path_(workbook_->path()) {
  pending_.cells.reserve(BatchCells);
  worker_ = std::thread([this] { work(); });
}

WorkerWorkbook::~WorkerWorkbook() {
  {
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void WorkerWorkbook::addSheet(const std::vector<double>& widths) {
  if (closeCalled_) throw Failure(QStringLiteral("The workbook is closed"));
  // The pending batch goes out first, so the new sheet's widths start a fresh batch and the
  // previous sheet's cells are written before it.
  if (pending_.sheet || !pending_.cells.empty()) hand();
  pending_.sheet = widths;
}

void WorkerWorkbook::writeText(int row, int column, const QString& text) {
  if (closeCalled_) throw Failure(QStringLiteral("The workbook is closed"));
  pending_.cells.push_back({row, column, text});
  if (pending_.cells.size() >= BatchCells) hand();
}

void WorkerWorkbook::close() {
  if (closeCalled_) throw Failure(QStringLiteral("The workbook is closed"));
  closeCalled_ = true;
  hand();
  std::unique_lock lock(mutex_);
  closing_ = true;
  changed_.notify_all();
  waitServing(lock, [this] { return finished_; });
  throwFailure(lock);
}

void WorkerWorkbook::hand() {
  std::unique_lock lock(mutex_);
  throwFailure(lock);
  // Waits while QueuedBatches batches are queued: with 4 queued, the fifth hand blocks until the
  // worker takes one, and the window is served meanwhile.
  waitServing(lock, [this] { return queue_.size() < QueuedBatches; });
  queue_.push_back(std::move(pending_));
  lock.unlock();
  changed_.notify_all();
  pending_ = Batch();
  pending_.cells.reserve(BatchCells);
}

template <typename Done>
void WorkerWorkbook::waitServing(std::unique_lock<std::mutex>& lock, Done done) {
  WaitServing([&](std::chrono::milliseconds slice) { return changed_.wait_for(lock, slice, done); },
              [&] {
                lock.unlock();
                serve_();
                lock.lock();
              });
}

void WorkerWorkbook::throwFailure(std::unique_lock<std::mutex>& lock) {
  if (!failure_) return;
  std::exception_ptr failure;
  // Swapping clears failure_, so each failure is thrown only once.
  std::swap(failure, failure_);
  lock.unlock();
  std::rethrow_exception(failure);
}

void WorkerWorkbook::work() {
  for (;;) {
    Batch batch;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return abandoned_ || closing_ || !queue_.empty(); });
      if (abandoned_) return;
      if (queue_.empty()) break;  // closing, and every batch written
      batch = std::move(queue_.front());
      queue_.pop_front();
      // After a failure the batch becomes an empty one, so the worker only drains the queue, and
      // the window thread's waits still finish.
      if (failed_) batch = Batch();
    }
    changed_.notify_all();
    write(batch);
  }
  std::exception_ptr failure;
  try {
    workbook_->close();
  } catch (...) {
    failure = std::current_exception();
  }
  {
    // Moved, not copied: the worker must drop its hold on the failure before the window thread can see
    // it, since the count an exception_ptr keeps is not one the thread checker can follow.
    const std::lock_guard lock(mutex_);
    if (failure) failure_ = std::move(failure);
    finished_ = true;
  }
  changed_.notify_all();
}

void WorkerWorkbook::write(Batch& batch) {
  std::exception_ptr failure;
  try {
    if (batch.sheet) workbook_->addSheet(*batch.sheet);
    for (const Cell& cell : batch.cells) workbook_->writeText(cell.row, cell.column, cell.text);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) return;
  // Published once the catch has ended, for the reason given in work().
  const std::lock_guard lock(mutex_);
  failed_ = true;
  failure_ = std::move(failure);
}

}  // namespace ferrowend
