#pragma once

#include "output/ResultsTable.h"

#include <chrono>

namespace ferrowend {

// Serves the window at most every interval: output loops yield once per cell, and serving pending events
// a million times costs more than the work. The clock is read only every 256 yields.
Serve ServeEvery(std::chrono::milliseconds interval, std::function<void()> serve);

}  // namespace ferrowend
