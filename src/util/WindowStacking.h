#pragma once

class QWidget;

// Stacking that the always-on-top flag alone does not give.
namespace stacking {

// Asks the window manager to keep `front` above `behind` whatever layer it
// gives `behind`; null stops asking. Under X11, `front` becomes transient
// for `behind` and is raised: window managers raise the active full-screen
// window above the windows kept on top, and its transients with it, above
// it (metacity only those of a helper's type: `front` is told it is one
// meanwhile, rules::toldUtility); a window raised by a click goes above
// the others of its layer, and its transients above it. Elsewhere nothing
// is done (the always-on-top flag keeps `front` above there). Both windows
// must be shown; the request is made again after `front` is shown anew
// (showing a window clears it).
void keepAbove(QWidget &front, const QWidget *behind);

// The window a tool window is kept in front of, and mapped transient for,
// where it would be `behind`: `behind` where it is on the desktop the user
// is on, else none. A window manager puts a window transient for another
// on that one's desktop (KWin), and the window, shown to the front there,
// takes the user there (the key viewer opened while the full-screen veil
// is on another desktop).
const QWidget *behindOnUsersDesktop(const QWidget *behind);

// The windows that a window kept in front of the program's ordinary
// windows (the preferences) follows: a shown window of the program that is
// neither a tool, a dialog nor kept on top of every window (the capture
// editor, the gallery window, the veil).
bool isOrdinaryWindow(const QWidget *window);

// Raises `window` as its keeper raises it (WindowKeeper::raise): only where
// rules::mayRaise allows; a window with no keeper at once.
void raise(QWidget &window);
// Whether `window` may be raised now (WindowKeeper::mayBeRaised; true for a
// window with no keeper).
bool mayRaise(const QWidget &window);

} // namespace stacking
