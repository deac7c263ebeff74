#include "search/SearchAhead.h"

#include "platform/FolderReuse.h"
#include "platform/SpinningMutex.h"
#include "search/AheadTuning.h"
#include "search/SearcherCache.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace ferrowend {

using ahead_tuning::FoundBound;
using ahead_tuning::GivenBackBytes;
using ahead_tuning::RunBatch;
using ahead_tuning::WakeBatch;

struct SearchAhead::Job {
  enum class State { Queued, Running, Done };

  int position;
  QString path;
  std::shared_ptr<const SearchQuery> query;
  State state = State::Queued;
  // Set when the run no longer wants the job; a running job gives up at its next chunk.
  std::atomic<bool> dropped = false;
  // The run waits for it: it starts whatever the budget and keeps every row it finds.
  std::atomic<bool> wanted = false;
  AheadResult result;
  // Rows of the wanted job taken out of it while it runs, until the run takes them in turn.
  std::vector<AheadRows::Found> found;
  std::size_t foundBytes = 0;
};

// Everything the workers use, owned by them as much as by the run: a worker left inside a read outlives
// the run and its SearchAhead.
struct SearchAhead::Shared {
  Shared(std::size_t budgetBytes, FileOpener opener, std::shared_ptr<const RowRenderer> rowRenderer)
      : open(std::move(opener)), renderer(std::move(rowRenderer)), budget(budgetBytes) {}

  static constexpr std::size_t CacheLine = 64;

  const FileOpener open;
  const std::shared_ptr<const RowRenderer> renderer;
  const std::size_t budget;
  std::size_t share = 0;
  std::atomic<bool> stopping = false;

  // On cache lines of their own, apart from what every thread reads per chunk (`stopping`) and from the
  // counters below: sharing lines with them, each take of the lock or change of a counter made the
  // other threads fetch the line again.
  alignas(CacheLine) SpinningMutex mutex;
  std::condition_variable_any workAvailable;
  std::condition_variable_any jobDone;
  std::condition_variable_any settled;     // a worker ended, or went into a call that may block
  std::condition_variable_any foundTaken;  // the run took the rows handed out, or dropped their job
  std::deque<std::shared_ptr<Job>> queued;
  // Per worker, the results it made that the run is done with, for it to free.
  std::vector<std::vector<AheadResult>> spent;
  std::map<int, std::shared_ptr<Job>> jobs;  // by position: queued, running or finished
  std::size_t finishedBytes = 0;
  int turn = 0;  // the position the run wants last
  // The job the run sleeps for, while it does.
  std::shared_ptr<Job> awaited;
  int running = 0;
  // Each worker's, set around every open and read without the lock, which the workers would otherwise take
  // several times a file; the run waits for them only once stopping, so they tell it only then. A line
  // each: counters that all workers changed went back and forth between them on every read.
  struct alignas(CacheLine) Calls {
    std::atomic<bool> alive = false;
    std::atomic<bool> inCall = false;  // an open or read of a file, which may block for any time
  };
  std::vector<Calls> calls;

  // Whether every worker has ended or is inside a call.
  bool allSettled() const {
    return std::none_of(calls.begin(), calls.end(), [](const Calls& c) { return c.alive && !c.inCall; });
  }
  bool anyInCall() const {
    return std::any_of(calls.begin(), calls.end(), [](const Calls& c) { return c.alive && c.inCall; });
  }

  void settle() {
    if (!stopping) return;
    const std::lock_guard guard(mutex);
    settled.notify_all();
  }

  bool canStart() const {
    return !queued.empty() && (queued.front()->wanted ||
                               finishedBytes + (static_cast<std::size_t>(running) + 1) * share <= budget);
  }

  // Whether the run, asleep for `job`, has enough to go on with.
  bool runMayGo(const Job& job) const {
    if (job.foundBytes >= FoundBound) return true;
    if (job.state != Job::State::Done) return false;
    if (job.result.gaveUp || running == 0) return true;
    int done = 0;
    for (auto at = jobs.find(job.position); at != jobs.end() && at->first == job.position + done; ++at) {
      if (at->second->state != Job::State::Done) return false;
      if (++done == RunBatch) return true;
    }
    return true;  // nothing more is queued right after it
  }
  // Whether a sleeping worker is worth waking: the first job in line is the one the run waits for or one
  // of the next few it will, or enough jobs wait to be worth a switch of threads.
  bool worthWaking() const {
    return canStart() && (queued.front()->wanted || queued.front()->position - turn <= WakeBatch ||
                          queued.size() >= static_cast<std::size_t>(WakeBatch));
  }

  void forget(const std::shared_ptr<Job>& job) {
    job->dropped = true;
    foundTaken.notify_all();
    switch (job->state) {
      case Job::State::Queued:
        queued.erase(std::find(queued.begin(), queued.end(), job));
        break;
      case Job::State::Running:
        break;
      case Job::State::Done:
        finishedBytes -= job->result.rows.heldBytes();
        job->result = AheadResult();
        break;
    }
  }

  void forget(std::map<int, std::shared_ptr<Job>>::iterator from,
              std::map<int, std::shared_ptr<Job>>::iterator to) {
    for (auto at = from; at != to; ++at) forget(at->second);
    jobs.erase(from, to);
  }

  // A job for the run's turn, first in line.
  void queueWanted(int position, const QString& path, std::shared_ptr<const SearchQuery> query) {
    auto job = std::make_shared<Job>();
    job->position = position;
    job->path = path;
    job->query = std::move(query);
    job->wanted = true;
    jobs[position] = job;
    queued.push_front(std::move(job));
  }

  // The rows of the job the run waits for go out as they are made, so that a file with millions of rows
  // is not held whole; a file searched again from its start voids those handed out before. The job waits
  // while the run has not taken what it found: a sink slower than the search holds the search back.
  void handOut(Job& job, AheadRows& rows, bool restarted, bool& handedOut) {
    if (!rows.rendered() || !job.wanted.load(std::memory_order_relaxed)) return;
    std::vector<AheadRows::Found> full;
    rows.takeFull(full);
    if (full.empty() && !(restarted && handedOut)) return;
    std::unique_lock lock(mutex);
    if (restarted && handedOut) {
      job.found.push_back(AheadRows::Found::restartMark());
      handedOut = false;
    }
    if (!full.empty()) handedOut = true;
    for (AheadRows::Found& block : full) {
      job.foundBytes += block.size;
      job.found.push_back(std::move(block));
    }
    if (job.foundBytes < FoundBound) return;
    jobDone.notify_all();
    foundTaken.wait(lock, [&] { return job.foundBytes < FoundBound || job.dropped || stopping; });
  }

  // Searches the first job queued; the lock is released meanwhile.
  void searchNext(std::unique_lock<SpinningMutex>& lock, SearcherCache& searchers, int worker,
                  std::vector<AheadResult>& spentHere) {
    const std::shared_ptr<Job> job = queued.front();
    queued.pop_front();
    job->state = Job::State::Running;
    ++running;
    spentHere.swap(spent[static_cast<std::size_t>(worker)]);
    lock.unlock();
    spentHere.clear();
    bool handedOut = false;
    const AheadLimits limits{
        share,
        [&] {
          return stopping.load(std::memory_order_relaxed) || job->dropped.load(std::memory_order_relaxed);
        },
        [&] { return job->wanted.load(std::memory_order_relaxed); },
        [&](bool blocking) {
          calls[static_cast<std::size_t>(worker)].inCall = blocking;
          settle();
        },
        [&](AheadRows& rows, bool restarted) { handOut(*job, rows, restarted, handedOut); }};
    AheadResult result =
        SearchFileAhead(job->position, job->path, *job->query, open, searchers, limits, renderer);
    result.worker = worker;
    lock.lock();
    --running;
    job->state = Job::State::Done;
    // Whatever made it give up, the rows already handed out are void.
    if (result.gaveUp && handedOut) job->found.push_back(AheadRows::Found::restartMark());
    if (job->dropped) {
      job->result.gaveUp = true;
    } else {
      job->result = std::move(result);
      finishedBytes += job->result.rows.heldBytes();
    }
    // Only the run waits for a job, and only for a batch from the one it wants; a finished job frees room
    // for another.
    if (awaited && runMayGo(*awaited)) jobDone.notify_all();
    if (worthWaking()) workAvailable.notify_one();
  }
};

SearchAhead::SearchAhead(int workers, std::size_t budget, FileOpener open,
                         std::shared_ptr<const RowRenderer> renderer)
    : shared_(std::make_shared<Shared>(budget, std::move(open), std::move(renderer))) {
  workers = std::max(workers, 1);
  shared_->spent.resize(static_cast<std::size_t>(workers));
  shared_->calls = std::vector<Shared::Calls>(static_cast<std::size_t>(workers));
  // Half the budget is shared among the running jobs, so the finished ones may hold the other half.
  shared_->share = std::min<std::size_t>(budget / (2 * static_cast<std::size_t>(workers)), UINT32_MAX);
  workers_.reserve(static_cast<std::size_t>(workers));
  for (int i = 0; i < workers; ++i) {
    const std::lock_guard lock(shared_->mutex);
    try {
      const int worker = static_cast<int>(workers_.size());
      workers_.emplace_back([shared = shared_, worker] { work(shared, worker); });
      shared_->calls[static_cast<std::size_t>(worker)].alive = true;
    } catch (const std::system_error&) {
      if (workers_.empty()) throw;
      break;  // the system gives no more threads: fewer workers search ahead
    }
  }
}

SearchAhead::~SearchAhead() {
  bool anyInCall = false;
  {
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->foundTaken.notify_all();
    shared_->forget(shared_->jobs.begin(), shared_->jobs.end());
    shared_->workAvailable.notify_all();
    shared_->settled.wait(lock, [&] { return shared_->allSettled(); });
    anyInCall = shared_->anyInCall();
  }
  // The others have left their loop: joined at once, unless one would wait for a call.
  for (std::thread& worker : workers_) anyInCall ? worker.detach() : worker.join();
}

void SearchAhead::queue(const std::vector<Entry>& files, const std::shared_ptr<const SearchQuery>& query) {
  std::vector<std::shared_ptr<Job>> made;
  made.reserve(files.size());
  for (const Entry& file : files) {
    auto job = std::make_shared<Job>();
    job->position = file.position;
    job->path = file.path;
    job->query = query;
    made.push_back(std::move(job));
  }
  {
    const std::lock_guard lock(shared_->mutex);
    for (std::shared_ptr<Job>& job : made) {
      const auto [at, added] = shared_->jobs.try_emplace(job->position, job);
      if (!added) {
        shared_->forget(at->second);
        at->second = job;
      }
      shared_->queued.push_back(std::move(job));
    }
    if (!shared_->worthWaking()) return;
  }
  shared_->workAvailable.notify_all();
}

bool SearchAhead::want(int position, const QString& path, const SearchQuery& query) {
  bool same = false;
  {
    const std::lock_guard lock(shared_->mutex);
    passSpent();
    auto& jobs = shared_->jobs;
    shared_->turn = position;
    shared_->forget(jobs.begin(), jobs.lower_bound(position));
    const auto found = jobs.find(position);
    same = found != jobs.end() && found->second->path == path && *found->second->query == query;
    const std::shared_ptr<Job> job = same ? found->second : nullptr;
    if (same && !(job->state == Job::State::Done && job->result.gaveUp)) {
      job->wanted = true;
      if (job->state == Job::State::Queued) {
        auto& queued = shared_->queued;
        queued.erase(std::find(queued.begin(), queued.end(), job));
        queued.push_front(job);
      }
    } else {
      // Given up over its share, it is searched afresh; searched for another file or another query, the
      // work ahead is of no use at all.
      if (same) {
        shared_->forget(job);
      } else {
        shared_->forget(jobs.begin(), jobs.end());
      }
      shared_->queueWanted(position, path, std::make_shared<const SearchQuery>(query));
    }
    if (!shared_->worthWaking()) return same;
  }
  shared_->workAvailable.notify_all();
  return same;
}

SearchAhead::Waited SearchAhead::waitFor(int position, std::chrono::milliseconds slice) {
  Waited waited;
  std::unique_lock lock(shared_->mutex);
  const auto found = shared_->jobs.find(position);
  if (found == shared_->jobs.end()) return waited;
  const std::shared_ptr<Job> job = found->second;
  if (job->state != Job::State::Done && job->foundBytes < FoundBound) {
    shared_->awaited = job;
    shared_->jobDone.wait_for(lock, slice, [&] { return shared_->runMayGo(*job); });
    shared_->awaited = nullptr;
  }
  // Done while the run slept for more, it is taken all the same once the slice is over.
  const bool done = job->state == Job::State::Done;
  waited.found = std::exchange(job->found, {});
  job->foundBytes = 0;
  shared_->foundTaken.notify_all();
  if (!done) return waited;
  if (job->result.gaveUp) {
    // Gave up over its share just before the run asked for it.
    shared_->queueWanted(position, job->path, job->query);
    lock.unlock();
    shared_->workAvailable.notify_all();
    return waited;
  }
  shared_->finishedBytes -= job->result.rows.heldBytes();
  shared_->jobs.erase(position);
  const bool wake = shared_->worthWaking();
  lock.unlock();
  if (wake) shared_->workAvailable.notify_all();
  waited.result = std::move(job->result);
  return waited;
}

void SearchAhead::dropAfter(int position) {
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->forget(shared_->jobs.upper_bound(position), shared_->jobs.end());
  }
  shared_->workAvailable.notify_all();
}

void SearchAhead::giveBack(AheadResult spent) {
  if (spent.worker < 0 || spent.rows.heldBytes() > GivenBackBytes) return;
  // A failure the run may still hold is let go here, where the run reads it.
  spent.openFailure = nullptr;
  spent.readFailure = nullptr;
  spent_.push_back(std::move(spent));
}

void SearchAhead::passSpent() {
  for (AheadResult& result : spent_) {
    shared_->spent[static_cast<std::size_t>(result.worker)].push_back(std::move(result));
  }
  spent_.clear();
}

void SearchAhead::work(const std::shared_ptr<Shared>& shared, int worker) {
  {
    const FolderReuse folders;
    SearcherCache searchers;
    std::vector<AheadResult> spent;
    std::unique_lock lock(shared->mutex);
    while (true) {
      shared->workAvailable.wait(lock, [&] { return shared->stopping || shared->canStart(); });
      if (shared->stopping) break;
      shared->searchNext(lock, searchers, worker, spent);
    }
  }
  const std::lock_guard lock(shared->mutex);
  shared->calls[static_cast<std::size_t>(worker)].alive = false;
  shared->settled.notify_all();
}

}  // namespace ferrowend
