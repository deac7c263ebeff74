#pragma once

#include "search/AheadJob.h"
#include "search/FileReading.h"
#include "search/SearcherCache.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ferrowend {

// Files of the list searched on worker threads while the run is at an earlier file. The run queues
// (position, path, query) and takes each position's result at its turn; the workers never see the
// run's front end or its sink. The rows held ahead stay within a memory budget: a worker starts a job
// only while its share fits, and a job whose own rows outgrow the share gives up. Destroying it stops
// every job and joins the workers.
class SearchAhead {
 public:
  // Given the sink's renderer, the jobs keep their rows as its bytes.
  SearchAhead(int workers, std::size_t budget, FileOpener open,
              std::shared_ptr<const RowRenderer> renderer = nullptr);
  ~SearchAhead();
  SearchAhead(const SearchAhead&) = delete;
  SearchAhead& operator=(const SearchAhead&) = delete;

  void queue(int position, const QString& path, std::shared_ptr<const AheadQuery> query);

  struct Taken {
    enum class Kind {
      None,        // no job for this position with this path and mode
      NotStarted,  // no worker had begun it: the run searches the file itself
      Finished,
    };
    Kind kind = Kind::None;
    std::shared_ptr<const AheadQuery> query;
    AheadResult result;
  };
  // The position's job, out of the queue. A job being searched is waited for; meanwhile the caller's
  // thread searches jobs queued further on, so it does not stand idle. Jobs of earlier positions are
  // dropped.
  Taken take(int position, const QString& path, bool setMode);
  // Forgets every job: none queued is started, and those running give up at their next chunk.
  void dropAll();

 private:
  struct Job;

  void work();
  bool canStart() const;
  // Searches the first job queued; the lock is released meanwhile.
  void searchNext(std::unique_lock<std::mutex>& lock, SearcherCache& searchers);
  void forget(const std::shared_ptr<Job>& job);

  const FileOpener open_;
  const std::shared_ptr<const RowRenderer> renderer_;
  const std::size_t budget_;
  std::size_t share_ = 0;
  std::atomic<bool> stopping_ = false;

  std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable jobDone_;
  std::deque<std::shared_ptr<Job>> queued_;
  std::map<int, std::shared_ptr<Job>> jobs_;  // by position: queued, running or finished
  std::size_t finishedBytes_ = 0;
  int running_ = 0;
  SearcherCache callerSearchers_;  // for the jobs the run's own thread searches
  std::vector<std::thread> workers_;
};

}  // namespace ferrowend
