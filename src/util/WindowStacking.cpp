#include "util/WindowStacking.h"

#include "util/WindowKeeper.h"

#include <QWidget>

namespace stacking {

void keepAbove(QWidget &front, const QWidget *behind) {
  WindowKeeper::of(front).keepInFrontOf(behind);
}

bool isOrdinaryWindow(const QWidget *window) {
  return window && window->isWindow() && window->isVisible() && window->windowType() == Qt::Window &&
         !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace stacking
