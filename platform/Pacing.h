#pragma once

#include <chrono>
#include <functional>

namespace ferrowend {

// One frame of a 60 Hz display: the window paints, and a run inserts its rows, at most once a frame.
inline constexpr int FrameMs = 16;

// The clock a paced yield reads at every call. Precise: the steady clock. Coarse: the kernel's coarse
// monotonic clock, a few nanoseconds a read in 4 ms steps, for loops that yield once per cell.
enum class PaceClock { Precise, Coarse };

// A yield that serves pending events only once the interval has passed since it last did (or since it was
// made): a loop yields far more often than serving the event loop is worth. Every call reads the clock, so
// a caller that yields rarely, as one waiting for a worker, is served as well. Copies share one clock.
std::function<void()> ServeAtMostEvery(std::chrono::milliseconds interval, std::function<void()> serve,
                                       PaceClock clock = PaceClock::Precise);

}  // namespace ferrowend
