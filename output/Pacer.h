#pragma once

#include "output/ResultsTable.h"

#include <chrono>

namespace ferrowend {

// Serves the window at most every interval: output loops yield once per cell, and serving pending events
// a million times costs more than the work. Every yield reads the coarse clock (a few nanoseconds, 4 ms
// steps), so a caller that yields rarely, as one waiting for a worker, is served as well.
Serve ServeEvery(std::chrono::milliseconds interval, std::function<void()> serve);

}  // namespace ferrowend
