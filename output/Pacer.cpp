/*
 * Wraps a serve callback so it runs only once the coarse monotonic clock shows the interval has
 * passed since its last run ended.
 */
#include "output/Pacer.h"

#include <memory>

#include <time.h>

namespace ferrowend {
namespace {

std::chrono::nanoseconds CoarseNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

Serve ServeEvery(std::chrono::milliseconds interval, std::function<void()> serve) {
  // Shared by every copy of the returned function, and set at creation, so the first serve waits a
  // full interval.
  auto last = std::make_shared<std::chrono::nanoseconds>(CoarseNow());
  return [last, interval, serve = std::move(serve)] {
    if (CoarseNow() - *last < interval) return;
    serve();
    *last = CoarseNow();
  };
}

}  // namespace ferrowend
