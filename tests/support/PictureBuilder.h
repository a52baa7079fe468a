#pragma once

#include "capture/plain/PictureModel.h"

#include <QImage>
#include <QRect>
#include <cmath>
#include <gtest/gtest.h>

namespace testsupport {

// Brings a picture model (a model of its own, or the editor's `Img`) to the
// state a test starts from, through the model's own operations, the way the
// user's acts would: a test reaches only states the program can reach. A
// value the steps cannot give fails the test that asked for it.
//
//   testsupport::PictureBuilder(c->Img).sizeCoefficient(-3).unsaved(false);
class PictureBuilder {
public:
  explicit PictureBuilder(captpicture::Picture &picture) : m_(picture) {}

  // The picture opened as a file is: its own resolution, coefficients from
  // it, its changes saved.
  PictureBuilder &holding(const QImage &picture) {
    m_.load(picture, false, 1, QRect());
    m_.markClean();
    return *this;
  }

  // The unsaved mark set or cleared.
  PictureBuilder &unsaved(bool on = true) {
    if (on)
      m_.markChanged();
    else
      m_.markClean();
    return *this;
  }

  // The DPI coefficient, 1..10, through its arrows.
  PictureBuilder &dpiCoefficient(int n) {
    for (int i = 0; i < 20 && m_.CoeffDpi() != n; ++i)
      m_.stepDpi(m_.CoeffDpi() < n ? 1 : -1);
    EXPECT_EQ(m_.CoeffDpi(), n) << "a DPI coefficient the arrows do not give";
    return *this;
  }

  // The size coefficient from its reset: the whole steps to x2..x10 and
  // /2../10, the fine steps to the tenths from 0.1 to 10.
  PictureBuilder &sizeCoefficient(double c) {
    m_.resetSize();
    if (c <= -2) {
      for (int i = 0; i < 20 && m_.CoeffDim() > c; ++i)
        m_.stepSize(-1, false);
    } else if (c == std::floor(c)) {
      for (int i = 0; i < 20 && m_.CoeffDim() < c; ++i)
        m_.stepSize(1, false);
    } else {
      const int tenths = int(std::lround((c - 1) * 10));
      for (int i = 0; i < std::abs(tenths); ++i)
        m_.stepSize(tenths > 0 ? 1 : -1, true);
    }
    EXPECT_EQ(m_.CoeffDim(), c) << "a size coefficient the steps do not give";
    return *this;
  }

private:
  captpicture::Picture &m_;
};

} // namespace testsupport
