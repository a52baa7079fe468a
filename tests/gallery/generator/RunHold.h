#pragma once

#include "TurnHold.h"
#include "gallery/generator/RunTesting.h"

#include <atomic>

namespace genfix {

// While it lives, a gallery run that reaches `step` at `position` (the first
// time only) is stopped or held there. Stop sets `*stop` on the generation
// thread itself, so the run sees the stop at that very step; Hold keeps the
// generation thread there (bounded) until `*stop` is set from elsewhere, as
// the user's press does, and the run then sees it at that step. The hold
// outlasts every wait of the tests for the press that ends it (a hold let
// go early would move the stop to a later step). Make it before the run
// starts and let it go once the run has ended.
class ScopedRunStop {
public:
  enum class Mode { Stop, Hold };
  ScopedRunStop(gen::testing::RunStep step, int position, std::atomic<bool> *stop, Mode mode = Mode::Stop) {
    gen::testing::SetRunStepHook([this, step, position, stop, mode](gen::testing::RunStep s, int at) {
      if (s != step || at != position || reached_.exchange(true))
        return;
      if (mode == Mode::Stop)
        *stop = true;
      else
        testsupport::spinUntil([stop] { return stop->load(); }, std::chrono::seconds(90));
    });
  }
  ~ScopedRunStop() { gen::testing::SetRunStepHook(nullptr); }
  ScopedRunStop(const ScopedRunStop &) = delete;
  ScopedRunStop &operator=(const ScopedRunStop &) = delete;

  // True once the run has reached the step.
  bool reached() const { return reached_.load(); }

private:
  std::atomic<bool> reached_{false};
};

} // namespace genfix
