#pragma once

class QWidget;

// Stacking that the always-on-top flag alone does not give.
namespace stacking {

// Asks the window manager to keep `front` above `behind` whatever layer it
// gives `behind`; null stops asking. Under X11, `front` becomes transient
// for `behind`: window managers raise the active full-screen window above
// the windows kept on top, and its transients with it, above it. Elsewhere
// the always-on-top flag already keeps `front` above, and nothing is done.
// Both windows must be shown; the request is made again after `front` is
// shown anew (showing a window clears it).
void keepAbove(QWidget &front, const QWidget *behind);

} // namespace stacking
