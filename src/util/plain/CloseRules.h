#pragma once

// Whether a close that reaches a window is the user's Shift+close, without a
// window, so that the rule is a table test (tests/util/plain).
namespace rules {

// The keys held down as a close reaches a window.
struct HeldKeys {
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool super = false;
  bool other = false; // a key that changes no other (a letter, a function key...)
};

// A close with Shift held hides the window instead of closing it (a
// Shift+click on its close box). Only Shift alone counts: a window manager's
// own key for closing a window holds Shift together with other keys while
// its close arrives (i3's Alt+Shift+Q, Super+Shift+Q where its modifier is
// Super), and that close is a plain close.
bool closeIsShiftClose(const HeldKeys &held);

} // namespace rules
