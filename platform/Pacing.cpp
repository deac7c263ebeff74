/*
 * Builds the paced yield: each call reads the chosen monotonic clock and serves only when the
 * interval has passed since the last serve.
 */
#include "platform/Pacing.h"

#include <memory>
#include <utility>

#include <time.h>

namespace ferrowend {
namespace {

std::chrono::nanoseconds Now(PaceClock clock) {
  if (clock == PaceClock::Precise) return std::chrono::steady_clock::now().time_since_epoch();
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

std::function<void()> ServeAtMostEvery(std::chrono::milliseconds interval, std::function<void()> serve,
                                       PaceClock clock) {
  auto served = std::make_shared<std::chrono::nanoseconds>(Now(clock));
  return [served, interval, clock, serve = std::move(serve)] {
    if (Now(clock) - *served < interval) return;
    serve();
    *served = Now(clock);
  };
}

}  // namespace ferrowend
