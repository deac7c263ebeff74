#include "search/SearchAhead.h"

#include "platform/FolderReuse.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <utility>

namespace ferrowend {

struct SearchAhead::Job {
  enum class State { Queued, Running, Done };

  int position;
  QString path;
  std::shared_ptr<const AheadQuery> query;
  State state = State::Queued;
  // Set when the run no longer wants the job; a running job gives up at its next chunk.
  std::atomic<bool> dropped = false;
  AheadResult result;
};

SearchAhead::SearchAhead(int workers, std::size_t budget, FileOpener open,
                         std::shared_ptr<const RowRenderer> renderer)
    : open_(std::move(open)), renderer_(std::move(renderer)), budget_(budget) {
  workers = std::max(workers, 0);
  // The run's own thread searches ahead too while it waits. Half the budget is shared among the
  // running jobs, so the finished ones may hold the other half.
  share_ = std::min<std::size_t>(budget / (2 * (static_cast<std::size_t>(workers) + 1)), UINT32_MAX);
  for (int i = 0; i < workers; ++i) {
    try {
      workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      break;  // the system gives no more threads: fewer workers search ahead
    }
  }
}

SearchAhead::~SearchAhead() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  workAvailable_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void SearchAhead::queue(int position, const QString& path, std::shared_ptr<const AheadQuery> query) {
  auto job = std::make_shared<Job>();
  job->position = position;
  job->path = path;
  job->query = std::move(query);
  {
    const std::lock_guard lock(mutex_);
    const auto [at, added] = jobs_.try_emplace(position, job);
    if (!added) {
      forget(at->second);
      at->second = job;
    }
    queued_.push_back(job);
  }
  workAvailable_.notify_one();
}

SearchAhead::Taken SearchAhead::take(int position, const QString& path, bool setMode) {
  std::unique_lock lock(mutex_);
  for (auto at = jobs_.begin(); at != jobs_.end() && at->first < position; at = jobs_.erase(at)) {
    forget(at->second);
  }
  const auto found = jobs_.find(position);
  if (found == jobs_.end()) return {};
  const std::shared_ptr<Job> job = std::move(found->second);
  jobs_.erase(found);
  if (job->path != path || job->query->setMode != setMode) {
    forget(job);
    return {};
  }
  if (job->state == Job::State::Queued) {
    forget(job);
    return {Taken::Kind::NotStarted, job->query, {}};
  }
  while (job->state != Job::State::Done) {
    if (canStart()) {
      searchNext(lock, callerSearchers_);
    } else {
      jobDone_.wait(lock);
    }
  }
  finishedBytes_ -= job->result.rows.heldBytes();
  lock.unlock();
  workAvailable_.notify_all();
  return {Taken::Kind::Finished, job->query, std::move(job->result)};
}

void SearchAhead::dropAll() {
  {
    const std::lock_guard lock(mutex_);
    for (const auto& [position, job] : jobs_) forget(job);
    jobs_.clear();
  }
  workAvailable_.notify_all();
}

bool SearchAhead::canStart() const {
  return !queued_.empty() && finishedBytes_ + (static_cast<std::size_t>(running_) + 1) * share_ <= budget_;
}

void SearchAhead::forget(const std::shared_ptr<Job>& job) {
  job->dropped = true;
  switch (job->state) {
    case Job::State::Queued:
      queued_.erase(std::find(queued_.begin(), queued_.end(), job));
      break;
    case Job::State::Running:
      break;
    case Job::State::Done:
      finishedBytes_ -= job->result.rows.heldBytes();
      job->result = AheadResult();
      break;
  }
}

void SearchAhead::searchNext(std::unique_lock<std::mutex>& lock, SearcherCache& searchers) {
  const std::shared_ptr<Job> job = queued_.front();
  queued_.pop_front();
  job->state = Job::State::Running;
  ++running_;
  lock.unlock();
  const AheadLimits limits{share_, [&] {
                             return stopping_.load(std::memory_order_relaxed) ||
                                    job->dropped.load(std::memory_order_relaxed);
                           }};
  AheadResult result = SearchFileAhead(job->path, *job->query, open_, searchers, limits, renderer_);
  lock.lock();
  --running_;
  job->state = Job::State::Done;
  if (!job->dropped) {
    job->result = std::move(result);
    finishedBytes_ += job->result.rows.heldBytes();
  }
  jobDone_.notify_all();
  workAvailable_.notify_all();
}

void SearchAhead::work() {
  const FolderReuse folders;
  SearcherCache searchers;
  std::unique_lock lock(mutex_);
  while (true) {
    workAvailable_.wait(lock, [&] { return stopping_ || canStart(); });
    if (stopping_) return;
    searchNext(lock, searchers);
  }
}

}  // namespace ferrowend
