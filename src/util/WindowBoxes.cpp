/*
 * Turns a window's box settings into Qt window flags, records them on the window as a bit mask and
 * hands them to its WindowKeeper. BoxesOf reads the mask back, while state changes go to the
 * keeper.
 */
#include "util/WindowBoxes.h"

#include "util/WindowKeeper.h"
#include "util/XConnection.h"

#include <QWidget>

namespace WindowBoxes {

namespace {

constexpr const char *kBoxesProperty = "qvWindowBoxes";

int bitsOf(Boxes b) {
  // Close and on top give 1 + 2 + 16 = 19. The lowest bit is set even with no boxes; BoxesOf
  // ignores it.
  return 1 | (b.close ? 2 : 0) | (b.minimise ? 4 : 0) | (b.maximise ? 8 : 0) | (b.onTop ? 16 : 0);
}

} // namespace

void Apply(QWidget &window, Qt::WindowType kind, Boxes b) {
  Qt::WindowFlags flags = kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (b.close || b.minimise || b.maximise)
    flags |= Qt::WindowSystemMenuHint;
  if (b.close)
    flags |= Qt::WindowCloseButtonHint;
  if (b.minimise)
    flags |= Qt::WindowMinimizeButtonHint;
  if (b.maximise)
    flags |= Qt::WindowMaximizeButtonHint;
  if (b.onTop)
    flags |= Qt::WindowStaysOnTopHint;
  // Qt hides a visible window when its flags change, so this belongs before the first showing.
  window.setWindowFlags(flags);
  window.setProperty(kBoxesProperty, bitsOf(b));
  WindowKeeper::of(window).setBoxes(b);
  WindowKeeper::watchBlockingWindows();
}

Boxes BoxesOf(const QWidget &window) {
  // A window without the property reads as 0, hence no boxes.
  const int bits = window.property(kBoxesProperty).toInt();
  Boxes b;
  b.close = bits & 2;
  b.minimise = bits & 4;
  b.maximise = bits & 8;
  b.onTop = bits & 16;
  return b;
}

void BeforeStateChange(QWidget &window, Qt::WindowStates next) {
  // Looks for a keeper without making one.
  if (WindowKeeper *keeper = WindowKeeper::find(window))
    keeper->beforeStateChange(next);
}

QString WindowManagerName() {
#ifdef QV_HAS_X11_CONNECTION
  const x11::Connection x = x11::Connection::open();
  return x.ok() ? x.windowManagerName() : QString();
#else
  return {};
#endif
}

bool BoxesFollowWindowType(const QString &windowManagerName) {
  return rules::traitsOf(windowManagerName).boxesFollowWindowType;
}

} // namespace WindowBoxes
