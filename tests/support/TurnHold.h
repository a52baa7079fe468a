#pragma once

#include "util/Fncts.h"
#include "util/plain/ImagesTesting.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Waits on any thread, with no event loop, until the condition holds, for at
// most `bound` (ten seconds unless told); gives the condition.
inline bool spinUntil(const std::function<bool()> &condition,
                      std::chrono::steady_clock::duration bound = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline)
      return condition();
    std::this_thread::yield();
  }
  return true;
}

// While it lives, a picture turn that has done `steps` outer steps is held:
// every band finished from then on waits on its own thread (bounded) until a
// stop is asked, so a stop asked from another thread lands mid-turn on a
// fast or a loaded machine alike. Make it before the turn starts and let it
// go once the turn has ended.
class ScopedTurnHold {
public:
  explicit ScopedTurnHold(int steps) {
    Fncts::testing::SetTurnBandHook([this, steps] {
      if (Fncts::FnctsPivImgNbre.load() < steps)
        return;
      reached_ = true;
      spinUntil([] { return Fncts::ArretUrg.load(); });
    });
  }
  ~ScopedTurnHold() { Fncts::testing::SetTurnBandHook(nullptr); }
  ScopedTurnHold(const ScopedTurnHold &) = delete;
  ScopedTurnHold &operator=(const ScopedTurnHold &) = delete;

  // True once the turn has reached its steps and waits for the stop.
  bool reached() const { return reached_.load(); }

private:
  std::atomic<bool> reached_{false};
};

} // namespace testsupport
