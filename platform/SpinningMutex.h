#pragma once

#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace ferrowend {

// A mutex that, found locked, is tried again for about a microsecond before its thread sleeps. Locks
// held for a few hundred nanoseconds by threads that take them for every small file were mostly found
// locked; each such find put the thread to sleep and cost two switches of threads, more than the work
// the lock guards. Use it with std::condition_variable_any.
class SpinningMutex {
 public:
  void lock() {
    for (int tries = 0; tries < SpinTries; ++tries) {
      if (mutex_.try_lock()) return;
      relax();
    }
    mutex_.lock();
  }
  bool try_lock() { return mutex_.try_lock(); }
  void unlock() { mutex_.unlock(); }

 private:
  static constexpr int SpinTries = 64;

  static void relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
  }

  std::mutex mutex_;
};

}  // namespace ferrowend
