#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Displays: the first display's size, a window's scale factor, dark mode.
namespace platform {

class Screens {
public:
  virtual ~Screens() = default;
  // Size of the first display in device-independent pixels.
  virtual QSize primarySize() const = 0;
  // The full geometry of the first display.
  virtual QRect primaryGeometry() const = 0;
  // Device pixels per logical pixel for the window (1.0 without a window).
  virtual qreal scaleFactor(const QWidget *window) const = 0;
  // Qt 6.4 has no dark-mode query: the window colour of the palette is
  // taken as dark when its lightness is below half.
  virtual bool isDarkMode() const = 0;
};

} // namespace platform
