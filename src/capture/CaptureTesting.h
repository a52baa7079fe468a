#pragma once

#include <QString>

#include <functional>

// Hooks for tests of the editor's rotation job: a way to know that its
// worker is waiting for the job timer, so that a test can tell "it has not
// taken the timer yet" from "it is waiting for it" whatever the machine's
// speed; and a receiver in the editor's place for what the poller hands it.
namespace captinternal::testing {

// While set, a rotation worker that finds the job timer still serving
// another step calls the hook on its own thread before each of its waits.
// Set or reset it only while no rotation runs. None resets.
void SetTimerWaitHook(std::function<void()> hook);

// While set, the editor hands the rotation's state words that the job
// poller gives it (WinCapt::PivotImgEtat) to the receiver instead of acting
// on them: a test sees what reaches the editor, and that nothing else of the
// editor moves. Set or reset it on the user-interface thread. None resets.
void SetEtatReceiver(std::function<void(const QString &word, int done)> receiver);

} // namespace captinternal::testing
