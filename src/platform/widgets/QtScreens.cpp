/*
 * Answers size, scale and dark-mode questions from the running QGuiApplication; without a primary
 * screen the geometry is an empty rectangle and the scale 1.0.
 */
#include "platform/widgets/QtScreens.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace platform {

QRect QtScreens::primaryGeometry() const {
  const QScreen *s = QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect();
}

QSize QtScreens::primarySize() const {
  return primaryGeometry().size();
}

qreal QtScreens::scaleFactor(const QWidget *window) const {
  if (window)
    return window->devicePixelRatioF();
  const QScreen *s = QGuiApplication::primaryScreen();
  return s ? s->devicePixelRatio() : 1.0;
}

bool QtScreens::isDarkMode() const {
  // Lightness runs from 0 to 255, so a window colour at 127 is dark and one at 128 is not.
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace platform
