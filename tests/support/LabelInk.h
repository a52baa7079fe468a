#pragma once

// Reading a label's picture in the tests of the panel's read-outs.

#include <QImage>

// Whether a column of a label's picture holds text (a pixel clearly darker
// than the window's background).
inline bool inkInColumn(const QImage &img, int x) {
  for (int y = 0; y < img.height(); ++y)
    if (qGray(img.pixel(x, y)) < 200)
      return true;
  return false;
}
