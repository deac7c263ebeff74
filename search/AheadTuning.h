#pragma once

#include <chrono>
#include <cstddef>

// The figures that tune searching ahead on worker threads, in one place, each with what it answers.
// They change how fast a run goes, never which rows it gives or in what order.
namespace ferrowend::ahead_tuning {

// Positions queued ahead of the run's turn at most: far enough that the workers never wait for the run
// while files are small; the memory budget, not this, bounds what large files hold. At 256, workers on a
// site of 50,000 pages of 4 KB ran out of queued pages and slept some 10,000 times in a run; at 1,024,
// some 500 times, for the same rows.
inline constexpr int Depth = 1024;
// Files are queued this many at a time: queued one per turn, pages of a few KB spent more time waiting
// for the lock the workers share than being searched.
inline constexpr int Refill = 32;
// A sleeping worker is woken only when the first job in line is the one the run waits for or one of the
// next this many, or when this many jobs wait: woken for every file queued, workers far ahead of the run
// spent more time waking than searching pages of a few KB.
inline constexpr int WakeBatch = 64;
// The run, once it has to sleep for a job, sleeps until this many jobs from it are done, or until no
// worker runs one: woken for every page of a few KB, it and the workers spent more time switching threads
// than searching.
inline constexpr int RunBatch = 16;
// Rows the job the run waits for may have handed out before the run takes them: a file with millions of
// rows is never held whole, and a sink slower than the search holds the search back.
inline constexpr std::size_t FoundBound = std::size_t{4} << 20;
// A spent result up to this size is freed by the worker that made it: freed on the run's thread, it made
// the run wait for that worker's allocator. Larger ones are few, from large files, and freed by the run.
inline constexpr std::size_t GivenBackBytes = std::size_t{256} << 10;
// The run waits for a file read on another thread this long at most before it serves its front end: less
// than a frame.
inline constexpr std::chrono::milliseconds WaitSlice{10};

}  // namespace ferrowend::ahead_tuning
