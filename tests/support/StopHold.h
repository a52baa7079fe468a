#pragma once

#include "gallery/generator/RunTesting.h"
#include "util/plain/FnctsPlain.h"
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

// While it lives, a worker passing the stop points of a job's test hook is
// held, or stopped, at the points the test chose, so that a stop lands
// there on a fast or a loaded machine alike. `setHook` is the hook's setter,
// which the hold sets and resets; `at` picks the points from the hook's
// arguments (Once: the first point picked only; Every: each, from the first
// on); `there` is what the worker does at one, on its own thread: wait for
// the stop asked from elsewhere (bounded), or ask it itself. Make it before
// the job starts and let it go once the job has ended.
template <typename... Args> class StopHold {
public:
  using SetHook = void (*)(std::function<void(Args...)>);
  enum class Times { Once, Every };

  StopHold(SetHook setHook, Times times, std::function<bool(Args...)> at, std::function<void()> there)
      : setHook_(setHook) {
    setHook_([this, times, at = std::move(at), there = std::move(there)](Args... args) {
      if (!at(args...))
        return;
      if (reached_.exchange(true) && times == Times::Once)
        return;
      there();
    });
  }
  ~StopHold() { setHook_(nullptr); }
  StopHold(const StopHold &) = delete;
  StopHold &operator=(const StopHold &) = delete;

  // True once the worker has reached a point picked.
  bool reached() const { return reached_.load(); }

private:
  SetHook setHook_;
  std::atomic<bool> reached_{false};
};

// A picture turn that has done `steps` outer steps: every band finished from
// then on waits on its own thread (ten seconds at most) until a stop is
// asked (Fncts::ArretUrg).
inline StopHold<> holdTurn(int steps) {
  return StopHold<>(
      Fncts::testing::SetTurnBandHook, StopHold<>::Times::Every,
      [steps] { return Fncts::FnctsPivImgNbre.load() >= steps; },
      [] { spinUntil([] { return Fncts::ArretUrg.load(); }); });
}

// A gallery run that reaches `step` at `position` (the first time only).
// Stop sets `*stop` on the generation thread itself, so the run sees the
// stop at that very step; Hold keeps the generation thread there (90
// seconds at most) until `*stop` is set from elsewhere, as the user's press
// does, and the run then sees it at that step. The hold outlasts every wait
// of the tests for the press that ends it (a hold let go early would move
// the stop to a later step).
enum class RunAt { Stop, Hold };
using RunHold = StopHold<gen::testing::RunStep, int>;
inline RunHold holdRun(gen::testing::RunStep step, int position, std::atomic<bool> *stop, RunAt what = RunAt::Stop) {
  return RunHold(
      gen::testing::SetRunStepHook, RunHold::Times::Once,
      [step, position](gen::testing::RunStep s, int at) { return s == step && at == position; },
      [stop, what] {
        if (what == RunAt::Stop)
          *stop = true;
        else
          spinUntil([stop] { return stop->load(); }, std::chrono::seconds(90));
      });
}

} // namespace testsupport
