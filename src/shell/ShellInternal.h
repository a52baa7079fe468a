#pragma once

// What the shell's files share.
namespace shellinternal {

// Whether the command-line screen-capture tool exists on this desktop.
bool captureGate();
// Whether quitting the magnifier is carried out on this desktop.
bool magnifierQuitGate();

} // namespace shellinternal
