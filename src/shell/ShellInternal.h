#pragma once

class JobPoller;

// What the shell's files share.
namespace shellinternal {

// Whether the command-line screen-capture tool exists on this desktop.
bool captureGate();
// Whether quitting the magnifier is carried out on this desktop.
bool magnifierQuitGate();

// Registers the screen capture's state words with the job poller: the
// command set, the countdown's ticks, the tool started (CaptureChain.cpp).
void registerCaptureWords(JobPoller &poller);

} // namespace shellinternal
