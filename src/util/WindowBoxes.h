#pragma once

#include "util/plain/WindowRules.h"

#include <QString>
#include <Qt>

class QWidget;

// The title-bar boxes of a window, as its settings say, and what the
// desktop is told about them. One call per window, where it is built:
//
//   WindowBoxes::Apply(*this, Qt::Tool, {.close = true, .onTop = true});
//
// It sets the Qt flags (a title bar, the boxes asked for and no other),
// and keeps the window to them on every desktop:
// - under X11, before each showing, the Motif hints carry both the
//   functions and the decorations of the boxes, and an empty title stays
//   empty (Qt puts the application's name in place of an empty title);
// - window managers that draw the minimise and maximise boxes whatever
//   the Motif functions say (openbox) drop them only for a toolbar-type
//   window: a window with neither box is given that type, except while it
//   is full screen (a toolbar cannot be made full screen there);
// - window managers that tile ordinary windows (i3) float a window by its
//   type: a window kept on top is given the utility type there;
// - window managers that hide utility windows with their owner's activity
//   (KWin) are told a tool window is an ordinary one;
// - a minimise or a maximise (both ways or one) that the window has no box
//   for, and a full screen the program did not ask for (BeforeStateChange),
//   which a desktop's menu or keyboard shortcut can still ask for, are
//   taken back at once, the window back at its place.
// A window that blocks the program (modal), Qt's own dialogs among them,
// is never left minimised or on a desktop other than the user's.
// Off X11 only the flags and the taking back apply; on Wayland itself, a
// minimise or maximise the window has no box for (Qt's title bar there
// draws both boxes on every window) gives the window a new surface, which
// the desktop shows again as it was.
// The keeping itself is the window's WindowKeeper (util/WindowKeeper.h),
// over the rules of util/plain/WindowRules.h.
namespace WindowBoxes {

// What the window offers: close, minimise, maximise, kept on top.
using Boxes = rules::Boxes;

// The window's kind (Qt::Window, Qt::Dialog or Qt::Tool) and its boxes.
void Apply(QWidget &window, Qt::WindowType kind, Boxes boxes);

// The boxes that Apply gave the window; none when it was not given any.
Boxes BoxesOf(const QWidget &window);

// To be called before the program changes the window's state to `next`
// (full screen or back), so that the desktop knows first what the next
// state allows; a full screen the program did not ask for is taken back.
void BeforeStateChange(QWidget &window, Qt::WindowStates next);

// Under X11, the name the running window manager gives itself; empty
// elsewhere or when none runs.
QString WindowManagerName();

// The window managers whose boxes follow the window type rather than the
// Motif functions (a trait of rules::traitsOf).
bool BoxesFollowWindowType(const QString &windowManagerName);

} // namespace WindowBoxes
