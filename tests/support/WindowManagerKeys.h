#pragma once

// Each window manager's own keys, as a user of it presses them: the chords
// it binds when it runs as installed (in the surroundings its world gives
// it: XSession.h), each tried on Xvfb with XTEST. A chord is key symbol
// names joined by '+', modifiers first ("ctrl+alt+Right"); empty where the
// window manager has no key for the command.
//
// What the keys need: the display's layout gives Super on Mod4 and Alt on
// Mod1 (Xvfb's does). The window commands (full screen, maximise,
// minimise, close, the moves) act on the window manager's active window:
// the window is activated first (_NET_ACTIVE_WINDOW, or a click) and has
// the focus. KWin binds none of its keys unless kglobalaccel5 runs on its
// bus, and xfwm4 none unless xfconfd does (its world starts both). i3
// moves the focus to the window under the pointer (focus follows the
// mouse): the pointer is kept off any other window of the test's.
#include "XSession.h"

#include <QByteArray>
#include <vector>

namespace testsupport {

struct WindowManagerKeys {
  WindowManager which;
  const char *nextWorkspace;
  const char *previousWorkspace;
  // Straight to the second workspace, and back to the first.
  const char *secondWorkspace;
  const char *firstWorkspace;
  // The active window to the next workspace, the user going with it.
  const char *takeToNext;
  // The active window to another workspace, the user staying: to the next
  // one, or to the second (i3 moves a window to a workspace by its number).
  const char *sendToNext;
  const char *sendToSecond;
  const char *fullScreen; // toggles
  const char *maximise;   // toggles
  const char *minimise;
  const char *close;         // asks the window to close (WM_DELETE_WINDOW)
  const char *quickTileLeft; // KWin: the window on the left half of the screen
  const char *kill;          // ends the window's program (i3's "kill" asks it first)
};

inline constexpr WindowManagerKeys kWindowManagerKeys[] = {
    // next, previous, second, first, take to next, send to next, send to
    // second, full screen, maximise, minimise, close, quick tile left, kill
    {WindowManager::Openbox, "ctrl+alt+Right", "ctrl+alt+Left", "super+F2", "super+F1", "shift+alt+Right", "", "", "",
     "", "", "alt+F4", "", ""},
    {WindowManager::IceWm, "ctrl+alt+Right", "ctrl+alt+Left", "ctrl+alt+2", "ctrl+alt+1", "ctrl+alt+shift+Right", "",
     "", "alt+F11", "alt+F10", "alt+F9", "alt+F4", "", ""},
    {WindowManager::Xfwm4, "ctrl+alt+Right", "ctrl+alt+Left", "ctrl+F2", "ctrl+F1", "ctrl+alt+End", "", "", "alt+F11",
     "alt+F10", "alt+F9", "alt+F4", "", ""},
    // Its full screen also puts the window above the others
    // (_NET_WM_STATE_ABOVE), and takes that away with it.
    {WindowManager::Fluxbox, "ctrl+alt+Right", "ctrl+alt+Left", "ctrl+F2", "ctrl+F1", "ctrl+super+Right", "super+Right",
     "super+F2", "alt+F11", "alt+F10", "alt+F9", "alt+F4", "", "alt+F5"},
    // GNOME's bindings (org.gnome.desktop.wm.keybindings): no full-screen
    // key, none to the second workspace.
    {WindowManager::Metacity, "ctrl+alt+Right", "ctrl+alt+Left", "", "super+Home", "ctrl+shift+alt+Right", "", "", "",
     "alt+F10", "super+h", "alt+F4", "", ""},
    {WindowManager::Mutter, "ctrl+alt+Right", "ctrl+alt+Left", "", "super+Home", "ctrl+shift+alt+Right", "", "", "",
     "alt+F10", "super+h", "alt+F4", "", ""},
    // Its "one desktop to the right" has a default (Meta+Ctrl+Right) that
    // it does not bind: the desktops are reached by number.
    {WindowManager::KWin, "", "", "ctrl+F2", "ctrl+F1", "ctrl+super+shift+Right", "", "", "", "super+Page_Up",
     "super+Page_Down", "alt+F4", "super+Left", ""},
    // /etc/i3/config: workspaces by number, made when first visited and
    // dropped when left empty (so their numbering on the root moves), no
    // maximise and no minimise.
    {WindowManager::I3, "", "", "alt+2", "alt+1", "", "", "alt+shift+2", "alt+f", "", "", "", "", "alt+shift+q"},
};

// A window manager's keys (none has none).
inline const WindowManagerKeys *keysOf(WindowManager which) {
  for (const WindowManagerKeys &keys : kWindowManagerKeys)
    if (keys.which == which)
      return &keys;
  return nullptr;
}

// The chord's keys as key codes, modifiers first; empty when the chord is
// empty or a key of it is none the layout gives.
inline std::vector<unsigned> chordKeycodes(XSession &x, const char *chord) {
  std::vector<unsigned> codes;
  const QByteArray text(chord ? chord : "");
  if (text.isEmpty())
    return codes;
  for (const QByteArray &name : text.split('+')) {
    const QByteArray keysym = name == "ctrl"    ? QByteArray("Control_L")
                              : name == "alt"   ? QByteArray("Alt_L")
                              : name == "shift" ? QByteArray("Shift_L")
                              : name == "super" ? QByteArray("Super_L")
                                                : name;
    const unsigned code = x.keycodeOf(keysym.constData());
    if (!code)
      return {};
    codes.push_back(code);
  }
  return codes;
}

// A chord pressed as a user presses it: its modifiers down in order, its
// last key pressed and let go, the modifiers held until the window manager
// has answered the chord, then let go in the reverse order, through XTEST.
// A window manager may watch for the release of the chord's modifiers as it
// carries the command out (fluxbox grabs the keyboard for it), and a chord
// let go before then leaves it waiting for the release of the next key,
// which it takes: that key never reaches the window. The last key is not
// held while the window manager answers: on a busy machine that may take
// longer than the server's auto-repeat delay, and a repeated key is the
// command again (a second workspace switch). False when the chord is empty
// or a key of it is none the layout gives.
inline bool pressChord(XSession &x, const char *chord) {
  const std::vector<unsigned> codes = chordKeycodes(x, chord);
  if (codes.empty())
    return false;
  for (const unsigned code : codes)
    x.key(code, true);
  x.key(codes.back(), false);
  x.windowManagerCaughtUp();
  for (auto code = codes.rbegin() + 1; code != codes.rend(); ++code)
    x.key(*code, false);
  return true;
}

} // namespace testsupport
