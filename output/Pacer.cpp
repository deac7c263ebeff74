#include "output/Pacer.h"

#include <memory>

namespace ferrowend {

Serve ServeEvery(std::chrono::milliseconds interval, std::function<void()> serve) {
  using Clock = std::chrono::steady_clock;
  struct State {
    unsigned calls = 0;
    Clock::time_point last = Clock::now();
  };
  auto state = std::make_shared<State>();
  return [state, interval, serve = std::move(serve)] {
    if (++state->calls % 256 != 0) return;
    const Clock::time_point now = Clock::now();
    if (now - state->last < interval) return;
    serve();
    state->last = Clock::now();
  };
}

}  // namespace ferrowend
