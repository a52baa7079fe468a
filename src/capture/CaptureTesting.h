#pragma once

#include <QString>

#include <functional>

// A hook for tests of the editor's rotation job: a way to know that its
// worker is waiting for the job timer, so that a test can tell "it has not
// taken the timer yet" from "it is waiting for it" whatever the machine's
// speed. (What the poller hands the editor, a test takes in the editor's
// place through WinCapt::RegisterTurnWords.)
namespace captinternal::testing {

// While set, a rotation worker that finds the job timer still serving
// another step calls the hook on its own thread before each of its waits.
// Set or reset it only while no rotation runs. None resets.
void SetTimerWaitHook(std::function<void()> hook);

} // namespace captinternal::testing
