#pragma once

#include "search/AheadJob.h"
#include "search/FileReading.h"

#include <QString>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace ferrowend {

// Files of the list searched on worker threads, never on the run's own: the run queues (position, path,
// query) ahead, and at each file's turn asks for that file and waits for it in short slices, so that it
// serves its front end meanwhile. The rows held ahead stay within a memory budget: a worker starts a job
// only while its share fits, and a job whose own rows outgrow the share gives up; the file the run waits
// for is exempt, since its rows go to the sink anyway: they are handed over while it is searched.
class SearchAhead {
 public:
  // Given the sink's renderer, the jobs keep their rows as its bytes.
  SearchAhead(int workers, std::size_t budget, FileOpener open,
              std::shared_ptr<const RowRenderer> renderer = nullptr);
  // Stops every job and waits for the workers to end, except those inside an open or a read of a file,
  // which may take any time: they are left to end on their own when it returns, owning what they use.
  ~SearchAhead();
  SearchAhead(const SearchAhead&) = delete;
  SearchAhead& operator=(const SearchAhead&) = delete;

  // A file of the list to search ahead.
  struct Entry {
    int position;
    QString path;
  };
  // Queues the files in one go: the run takes the lock the workers share once for all of them.
  void queue(const std::vector<Entry>& files, const std::shared_ptr<const SearchQuery>& query);

  // The run's turn at `position`: the file is searched for `query` first of all. Returns whether the job
  // queued ahead was that very search; otherwise every job ahead is dropped. Jobs of earlier positions
  // are dropped.
  bool want(int position, const QString& path, const SearchQuery& query);
  // What the run gets for the wanted file: the rendered rows its job found since the last call, in
  // order, and the job's result once it is done.
  struct Waited {
    std::vector<AheadRows::Found> found;
    std::optional<AheadResult> result;
  };
  // Waits at most `slice` for the wanted file's job to end.
  Waited waitFor(int position, std::chrono::milliseconds slice);
  // Forgets the jobs after `position`: none queued is started, and those running give up at their next
  // chunk.
  void dropAfter(int position);
  // A result the run is done with. A small one is freed by the worker that made it, when that worker
  // starts its next file: freed on the run's thread, its memory made the run wait for that worker's
  // allocator, which the worker holds as it allocates for a file, and both threads switched out for it.
  void giveBack(AheadResult spent);

 private:
  struct Job;
  struct Shared;

  std::shared_ptr<Shared> shared_;
  // The run's own, never seen by a worker.
  std::vector<std::thread> workers_;
  std::vector<AheadResult> spent_;  // given back since the run's last turn
};

}  // namespace ferrowend
