/*
 * Checks that a callable made by ServeAtMostEvery runs its callback only once the interval has
 * passed since the last run, under both clocks, and that its copies share that time.
 */
#include "platform/Pacing.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

// Each test loops over both PaceClock values.
constexpr PaceClock Clocks[] = {PaceClock::Precise, PaceClock::Coarse};

TEST(ServeAtMostEvery, ServesOnlyOnceTheIntervalHasPassed) {
  for (const PaceClock clock : Clocks) {
    int servedAlways = 0;
    int servedHourly = 0;
    const auto always = ServeAtMostEvery(
        std::chrono::milliseconds(0), [&] { ++servedAlways; }, clock);
    const auto hourly = ServeAtMostEvery(
        std::chrono::hours(1), [&] { ++servedHourly; }, clock);
    for (int i = 0; i < 3; ++i) {
      always();
      hourly();
    }
    EXPECT_EQ(servedAlways, 3) << int(clock);
    // No hour passes during the test, so no call is served; the interval already runs from when
    // the callable is made.
    EXPECT_EQ(servedHourly, 0) << int(clock);
  }
}

TEST(ServeAtMostEvery, ARareYieldIsServedOnceTheIntervalHasPassedAndCopiesShareTheClock) {
  for (const PaceClock clock : Clocks) {
    int served = 0;
    const auto serve = ServeAtMostEvery(
        std::chrono::milliseconds(5), [&] { ++served; }, clock);
    const auto copy = serve;  // as a worker holds the yield its caller also calls
    serve();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    serve();  // a waiting caller yields once, not hundreds of times
    // The copy shares the time of the run just made by serve, so it serves nothing; with a clock
    // of its own, 30 ms would have passed and served would be 2.
    copy();
    EXPECT_EQ(served, 1) << int(clock);
  }
}

}  // namespace
}  // namespace ferrowend
