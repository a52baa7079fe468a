#pragma once

#include <functional>

// A hook for tests of the generation run: a way to stop a run, or to hold
// it, at a chosen step, so that a stop lands exactly there whatever the
// machine's speed.
namespace gen::testing {

// The steps of a run at which it reads its stop request, and its end.
enum class RunStep {
  Picture,   // before a picture of the pass; position: its place in the list, from 1
  IndexPage, // before an index page is made; position: the page's number
  Row,       // before a row of an index page; position: the number of its first picture
  Cell,      // before a cell; position: its picture's number
  EmptyCell, // before an empty cell closing the gallery's last row; position: its column
  Pages,     // every page made, before any is written; position 0
  End,       // the run over, everything written (no stop is read there); position 0
};

// While set, a run calls the hook on the generation thread at each step,
// just before it reads its stop request there: a stop asked by the hook, or
// while the hook waits, is seen at that very step. Set or reset it only
// while no run runs. None resets.
void SetRunStepHook(std::function<void(RunStep step, int position)> hook);

} // namespace gen::testing
