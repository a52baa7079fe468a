/*
 * Passes stacking requests on to a window's WindowKeeper and settles what holds where there is
 * none: such a window is raised directly, may always be raised, and counts as being on the user's
 * desktop.
 */
#include "util/WindowStacking.h"

#include "util/WindowKeeper.h"

#include <QWidget>

namespace stacking {

void keepAbove(QWidget &front, const QWidget *behind) {
  WindowKeeper::of(front).keepInFrontOf(behind);
}

const QWidget *behindOnUsersDesktop(const QWidget *behind) {
  const WindowKeeper *keeper = behind ? WindowKeeper::find(*behind) : nullptr;
  // A null `behind` finds no keeper and so comes back as null.
  return keeper && !keeper->onUsersDesktop() ? nullptr : behind;
}

bool isOrdinaryWindow(const QWidget *window) {
  return window && window->isWindow() && window->isVisible() && window->windowType() == Qt::Window &&
         !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void raise(QWidget &window) {
  if (WindowKeeper *keeper = WindowKeeper::find(window))
    keeper->raise();
  else
    window.raise();
}

bool mayRaise(const QWidget &window) {
  const WindowKeeper *keeper = WindowKeeper::find(window);
  return !keeper || keeper->mayBeRaised();
}

} // namespace stacking
