#pragma once

#include "platform/ThreadAnnotations.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ferrowend {

class Condition;

// A std::mutex the thread-safety analysis knows: fields name it in GUARDED_BY.
class CAPABILITY("mutex") Mutex {
 public:
  void lock() ACQUIRE() { mutex_.lock(); }
  void unlock() RELEASE() { mutex_.unlock(); }

 private:
  friend class Condition;
  std::mutex mutex_;
};

// Holds a Mutex for its scope; it may be let go for a while inside it, and is then taken again.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
  ~MutexLock() RELEASE() {
    if (held_) mutex_.unlock();
  }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  void unlock() RELEASE() {
    mutex_.unlock();
    held_ = false;
  }
  void lock() ACQUIRE() {
    mutex_.lock();
    held_ = true;
  }

 private:
  Mutex& mutex_;
  bool held_ = true;
};

// A change that threads make under a Mutex and others wait for. The waits are called with the mutex held
// and return with it held; `ready` is tested with it held, so a lambda given here says REQUIRES(mutex).
class Condition {
 public:
  template <class Ready>
  void wait(Mutex& mutex, Ready ready) REQUIRES(mutex) {
    Adopted lock(mutex);
    condition_.wait(lock.lock, std::move(ready));
  }
  // Waits at most `most`; returns `ready()`.
  template <class Ready>
  bool waitFor(Mutex& mutex, std::chrono::milliseconds most, Ready ready) REQUIRES(mutex) {
    Adopted lock(mutex);
    return condition_.wait_for(lock.lock, most, std::move(ready));
  }
  void notifyOne() { condition_.notify_one(); }
  void notifyAll() { condition_.notify_all(); }

 private:
  // The caller's hold on the mutex, lent to the wait and left with the caller whichever way it ends.
  struct Adopted {
    explicit Adopted(Mutex& mutex) : lock(mutex.mutex_, std::adopt_lock) {}
    ~Adopted() { lock.release(); }
    Adopted(const Adopted&) = delete;
    Adopted& operator=(const Adopted&) = delete;
    std::unique_lock<std::mutex> lock;
  };

  std::condition_variable condition_;
};

}  // namespace ferrowend
