#pragma once

#include <chrono>

namespace ferrowend {

// How long the window's thread waits for another thread at most before it serves the window again: less
// than a frame, so that the window keeps painting and answering while a file is read or written elsewhere.
inline constexpr std::chrono::milliseconds ServeSlice{10};

// Waits for another thread while the window is served: `waitSlice(ServeSlice)` waits that long at most and
// tells whether the wait is over; `serve` runs between the slices.
template <class WaitSlice, class Serve>
void WaitServing(WaitSlice&& waitSlice, Serve&& serve) {
  while (!waitSlice(ServeSlice)) serve();
}

}  // namespace ferrowend
