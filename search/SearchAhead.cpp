#include "search/SearchAhead.h"

#include "platform/FolderReuse.h"
#include "platform/Mutex.h"
#include "search/AheadTuning.h"
#include "search/SearcherCache.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <deque>
#include <map>
#include <system_error>
#include <utility>

namespace ferrowend {

using ahead_tuning::FoundBound;
using ahead_tuning::GivenBackBytes;
using ahead_tuning::RunBatch;
using ahead_tuning::RunningPart;
using ahead_tuning::WakeBatch;

struct SearchAhead::Job {
  enum class State { Queued, Running, Done };

  Job(Mutex& sharedLock, int filePosition, QString filePath, std::shared_ptr<const SearchQuery> searched,
      bool wantedNow)
      : lock(sharedLock),
        position(filePosition),
        path(std::move(filePath)),
        query(std::move(searched)),
        wanted(wantedNow) {}

  // The lock of the SearchAhead that made it, shared by all its jobs.
  Mutex& lock;
  // Set before any other thread sees the job, and read by all without the lock.
  const int position;
  const QString path;
  const std::shared_ptr<const SearchQuery> query;
  // Set when the run no longer wants the job; a running job gives up at its next chunk.
  std::atomic<bool> dropped = false;
  // The run waits for it: it starts whatever the budget and keeps every row it finds.
  std::atomic<bool> wanted = false;

  State state GUARDED_BY(lock) = State::Queued;
  // Written by its worker once it is done; the run takes it from there.
  AheadResult result GUARDED_BY(lock);
  // Rows of the wanted job taken out of it while it runs, until the run takes them in turn.
  std::vector<AheadRows::Found> found GUARDED_BY(lock);
  std::size_t foundBytes GUARDED_BY(lock) = 0;
};

// Everything the workers use, owned by them as much as by the run: a worker left inside a read outlives
// the run and its SearchAhead. The run and the workers meet only under `mutex`; what they read without it
// is either set before the workers start or atomic.
struct SearchAhead::Shared {
  Shared(int workers, std::size_t budgetBytes, FileOpener opener,
         std::shared_ptr<const RowRenderer> rowRenderer)
      : open(std::move(opener)),
        renderer(std::move(rowRenderer)),
        budget(budgetBytes),
        share(std::min<std::size_t>(budgetBytes / (RunningPart * static_cast<std::size_t>(workers)),
                                    UINT32_MAX)),
        spent(static_cast<std::size_t>(workers)),
        calls(static_cast<std::size_t>(workers)) {}

  static constexpr std::size_t CacheLine = 64;

  const FileOpener open;
  const std::shared_ptr<const RowRenderer> renderer;
  const std::size_t budget;
  const std::size_t share;  // what one running job may hold
  // Read by every worker per chunk without the lock; set under it, so that no wait misses it.
  std::atomic<bool> stopping = false;

  // On cache lines of their own, apart from what every thread reads per chunk (`stopping`) and from the
  // counters below: sharing lines with them, each take of the lock or change of a counter made the
  // other threads fetch the line again.
  alignas(CacheLine) Mutex mutex;
  Condition workAvailable;
  Condition jobDone;
  Condition settled;     // a worker ended, or went into a call that may block
  Condition foundTaken;  // the run took the rows handed out, or dropped their job
  std::deque<std::shared_ptr<Job>> queued GUARDED_BY(mutex);
  // Per worker, the results it made that the run is done with, for it to free.
  std::vector<std::vector<AheadResult>> spent GUARDED_BY(mutex);
  std::map<int, std::shared_ptr<Job>> jobs GUARDED_BY(mutex);  // by position: queued, running or finished
  std::size_t finishedBytes GUARDED_BY(mutex) = 0;
  int turn GUARDED_BY(mutex) = 0;  // the position the run wants last
  // The job the run sleeps for, while it does.
  std::shared_ptr<Job> awaited GUARDED_BY(mutex);
  int running GUARDED_BY(mutex) = 0;
  // Each worker's, set around every open and read without the lock, which the workers would otherwise take
  // several times a file; the run waits for them only once stopping, so they tell it only then. A line
  // each: counters that all workers changed went back and forth between them on every read. The vector
  // is sized before the workers start and never again.
  struct alignas(CacheLine) Calls {
    std::atomic<bool> alive = false;
    std::atomic<bool> inCall = false;  // an open or read of a file, which may block for any time
  };
  std::vector<Calls> calls;

  // Every job is made with this lock as its own, which the analysis cannot follow: told here. The analysis
  // then takes the job's lock as held to the end of the function, so only functions that keep the lock
  // to their end tell it.
  void holds([[maybe_unused]] const Job& job) const REQUIRES(mutex) ASSERT_CAPABILITY(job.lock) {
    assert(&job.lock == &mutex);
  }

  // Whether every worker has ended or is inside a call.
  bool allSettled() const {
    return std::none_of(calls.begin(), calls.end(), [](const Calls& c) { return c.alive && !c.inCall; });
  }
  bool anyInCall() const {
    return std::any_of(calls.begin(), calls.end(), [](const Calls& c) { return c.alive && c.inCall; });
  }

  void settle() EXCLUDES(mutex) {
    if (!stopping) return;
    const MutexLock lock(mutex);
    settled.notifyAll();
  }

  bool canStart() const REQUIRES(mutex) {
    return !queued.empty() && (queued.front()->wanted ||
                               finishedBytes + (static_cast<std::size_t>(running) + 1) * share <= budget);
  }

  // Whether the run, asleep for `job`, has enough to go on with.
  bool runMayGo(const Job& job) const REQUIRES(mutex) {
    holds(job);
    if (job.foundBytes >= FoundBound) return true;
    if (job.state != Job::State::Done) return false;
    if (job.result.gaveUp || running == 0) return true;
    int done = 0;
    for (auto at = jobs.find(job.position); at != jobs.end() && at->first == job.position + done; ++at) {
      holds(*at->second);
      if (at->second->state != Job::State::Done) return false;
      if (++done == RunBatch) return true;
    }
    return true;  // nothing more is queued right after it
  }
  // Whether a sleeping worker is worth waking: the first job in line is the one the run waits for or one
  // of the next few it will, or enough jobs wait to be worth a switch of threads.
  bool worthWaking() const REQUIRES(mutex) {
    return canStart() && (queued.front()->wanted || queued.front()->position - turn <= WakeBatch ||
                          queued.size() >= static_cast<std::size_t>(WakeBatch));
  }

  void forget(const std::shared_ptr<Job>& job) REQUIRES(mutex) {
    holds(*job);
    job->dropped = true;
    foundTaken.notifyAll();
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
              std::map<int, std::shared_ptr<Job>>::iterator to) REQUIRES(mutex) {
    for (auto at = from; at != to; ++at) forget(at->second);
    jobs.erase(from, to);
  }

  // The job queued or run ahead for the run's turn becomes the one the run waits for, first in line;
  // false when it gave up over its share, to be searched afresh.
  bool wantQueued(const std::shared_ptr<Job>& job) REQUIRES(mutex) {
    holds(*job);
    if (job->state == Job::State::Done && job->result.gaveUp) return false;
    job->wanted = true;
    if (job->state == Job::State::Queued) {
      queued.erase(std::find(queued.begin(), queued.end(), job));
      queued.push_front(job);
    }
    return true;
  }

  // The results the run gave back since its last turn, to their workers.
  void takeSpent(std::vector<AheadResult>& given) REQUIRES(mutex) {
    for (AheadResult& result : given)
      spent[static_cast<std::size_t>(result.worker)].push_back(std::move(result));
    given.clear();
  }

  // A job for the run's turn, first in line.
  void queueWanted(int position, const QString& path, std::shared_ptr<const SearchQuery> query)
      REQUIRES(mutex) {
    auto job = std::make_shared<Job>(mutex, position, path, std::move(query), true);
    jobs[position] = job;
    queued.push_front(std::move(job));
  }

  // The rows of the job the run waits for go out as they are made, so that a file with millions of rows
  // is not held whole; a file searched again from its start voids those handed out before. The job waits
  // while the run has not taken what it found: a sink slower than the search holds the search back.
  void handOut(Job& job, AheadRows& rows, bool restarted, bool& handedOut) EXCLUDES(mutex) {
    if (!job.wanted.load(std::memory_order_relaxed)) return;
    std::vector<AheadRows::Found> full;
    rows.takeFull(full);
    if (full.empty() && !(restarted && handedOut)) return;
    const MutexLock lock(mutex);
    holds(job);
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
    jobDone.notifyAll();
    foundTaken.wait(mutex, [&]() REQUIRES(mutex) {
      holds(job);
      return job.foundBytes < FoundBound || job.dropped || stopping;
    });
  }

  // The run's wait for its file: what the job found, and its result once done. Returns whether a worker
  // is to be woken.
  bool waitFor(int position, std::chrono::milliseconds slice, Waited& waited) REQUIRES(mutex) {
    const auto at = jobs.find(position);
    if (at == jobs.end()) return false;
    const std::shared_ptr<Job> job = at->second;
    holds(*job);
    if (job->state != Job::State::Done && job->foundBytes < FoundBound) {
      awaited = job;
      jobDone.waitFor(mutex, slice, [&]() REQUIRES(mutex) { return runMayGo(*job); });
      awaited = nullptr;
    }
    // Done while the run slept for more, it is taken all the same once the slice is over.
    const bool done = job->state == Job::State::Done;
    waited.found = std::exchange(job->found, {});
    job->foundBytes = 0;
    foundTaken.notifyAll();
    if (!done) return false;
    if (job->result.gaveUp) {
      // Gave up over its share just before the run asked for it.
      queueWanted(position, job->path, job->query);
      return true;
    }
    finishedBytes -= job->result.rows.heldBytes();
    jobs.erase(position);
    waited.result = std::move(job->result);
    return worthWaking();
  }

  // A worker's life: it takes the first job queued under the lock, searches it without, and puts the
  // result back under the lock, until the run stops.
  void work(int worker) EXCLUDES(mutex) {
    {
      const FolderReuse folders;
      SearcherCache searchers;
      std::vector<AheadResult> spentHere;
      MutexLock lock(mutex);
      while (true) {
        workAvailable.wait(mutex, [&]() REQUIRES(mutex) { return stopping || canStart(); });
        if (stopping) break;
        const std::shared_ptr<Job> job = start(worker, spentHere);
        lock.unlock();
        spentHere.clear();
        bool handedOut = false;
        AheadResult result = search(job, searchers, worker, handedOut);
        lock.lock();
        finish(*job, std::move(result), handedOut);
      }
    }
    const MutexLock lock(mutex);
    calls[static_cast<std::size_t>(worker)].alive = false;
    settled.notifyAll();
  }

  // Takes the first job queued, and the results given back to this worker since its last.
  std::shared_ptr<Job> start(int worker, std::vector<AheadResult>& spentHere) REQUIRES(mutex) {
    std::shared_ptr<Job> job = queued.front();
    queued.pop_front();
    holds(*job);
    job->state = Job::State::Running;
    ++running;
    spentHere.swap(spent[static_cast<std::size_t>(worker)]);
    return job;
  }

  AheadResult search(const std::shared_ptr<Job>& job, SearcherCache& searchers, int worker, bool& handedOut)
      EXCLUDES(mutex) {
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
    return result;
  }

  void finish(Job& job, AheadResult result, bool handedOut) REQUIRES(mutex) {
    holds(job);
    --running;
    job.state = Job::State::Done;
    // Whatever made it give up, the rows already handed out are void.
    if (result.gaveUp && handedOut) job.found.push_back(AheadRows::Found::restartMark());
    if (job.dropped) {
      job.result.gaveUp = true;
    } else {
      job.result = std::move(result);
      finishedBytes += job.result.rows.heldBytes();
    }
    // Only the run waits for a job, and only for a batch from the one it wants; a finished job frees room
    // for another.
    if (awaited && runMayGo(*awaited)) jobDone.notifyAll();
    if (worthWaking()) workAvailable.notifyOne();
  }
};

SearchAhead::SearchAhead(int workers, std::size_t budget, FileOpener open,
                         std::shared_ptr<const RowRenderer> renderer)
    : shared_(std::make_shared<Shared>(std::max(workers, 1), budget, std::move(open), std::move(renderer))) {
  workers = std::max(workers, 1);
  workers_.reserve(static_cast<std::size_t>(workers));
  for (int i = 0; i < workers; ++i) {
    const MutexLock lock(shared_->mutex);
    try {
      const int worker = static_cast<int>(workers_.size());
      workers_.emplace_back([shared = shared_, worker] { shared->work(worker); });
      shared_->calls[static_cast<std::size_t>(worker)].alive = true;
    } catch (const std::system_error&) {
      if (workers_.empty()) throw;
      break;  // the system gives no more threads: fewer workers search ahead
    }
  }
}

SearchAhead::~SearchAhead() {
  Shared& shared = *shared_;
  bool anyInCall = false;
  {
    const MutexLock lock(shared.mutex);
    shared.stopping = true;
    shared.foundTaken.notifyAll();
    shared.forget(shared.jobs.begin(), shared.jobs.end());
    shared.workAvailable.notifyAll();
    shared.settled.wait(shared.mutex, [&] { return shared.allSettled(); });
    anyInCall = shared.anyInCall();
  }
  // The others have left their loop: joined at once, unless one would wait for a call.
  for (std::thread& worker : workers_) anyInCall ? worker.detach() : worker.join();
}

void SearchAhead::queue(const std::vector<Entry>& files, const std::shared_ptr<const SearchQuery>& query) {
  Shared& shared = *shared_;
  std::vector<std::shared_ptr<Job>> made;
  made.reserve(files.size());
  for (const Entry& file : files)
    made.push_back(std::make_shared<Job>(shared.mutex, file.position, file.path, query, false));
  {
    const MutexLock lock(shared.mutex);
    for (std::shared_ptr<Job>& job : made) {
      const auto [at, added] = shared.jobs.try_emplace(job->position, job);
      if (!added) {
        shared.forget(at->second);
        at->second = job;
      }
      shared.queued.push_back(std::move(job));
    }
    if (!shared.worthWaking()) return;
  }
  shared.workAvailable.notifyAll();
}

bool SearchAhead::want(int position, const QString& path, const SearchQuery& query) {
  Shared& shared = *shared_;
  bool same = false;
  {
    const MutexLock lock(shared.mutex);
    shared.takeSpent(spent_);
    auto& jobs = shared.jobs;
    shared.turn = position;
    shared.forget(jobs.begin(), jobs.lower_bound(position));
    const auto found = jobs.find(position);
    same = found != jobs.end() && found->second->path == path && *found->second->query == query;
    const std::shared_ptr<Job> job = same ? found->second : nullptr;
    if (!same || !shared.wantQueued(job)) {
      // Given up over its share, it is searched afresh; searched for another file or another query, the
      // work ahead is of no use at all.
      if (same) {
        shared.forget(job);
      } else {
        shared.forget(jobs.begin(), jobs.end());
      }
      shared.queueWanted(position, path, std::make_shared<const SearchQuery>(query));
    }
    if (!shared.worthWaking()) return same;
  }
  shared.workAvailable.notifyAll();
  return same;
}

SearchAhead::Waited SearchAhead::waitFor(int position, std::chrono::milliseconds slice) {
  Shared& shared = *shared_;
  Waited waited;
  bool wake = false;
  {
    const MutexLock lock(shared.mutex);
    wake = shared.waitFor(position, slice, waited);
  }
  if (wake) shared.workAvailable.notifyAll();
  return waited;
}

void SearchAhead::dropAfter(int position) {
  Shared& shared = *shared_;
  {
    const MutexLock lock(shared.mutex);
    shared.forget(shared.jobs.upper_bound(position), shared.jobs.end());
  }
  shared.workAvailable.notifyAll();
}

void SearchAhead::giveBack(AheadResult spent) {
  if (spent.worker < 0 || spent.rows.heldBytes() > GivenBackBytes) return;
  // A failure the run may still hold is let go here, where the run reads it.
  spent.openFailure = nullptr;
  spent.readFailure = nullptr;
  spent_.push_back(std::move(spent));
}

}  // namespace ferrowend
