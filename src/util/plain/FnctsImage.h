#pragma once

#include <QImage>
#include <cstdint>

// Picture flips and rotations (any thread; PivotImg runs on the rotation
// worker), and the resolution's units. util/Fncts.h includes it; windowless
// code includes it alone.
namespace Fncts {

// The one conversion between a resolution in dots per inch and in dots per
// metre (Qt's unit, and PNG's and BMP's), and from dots per centimetre (a
// TIFF's or a JFIF's other unit); unrounded: the editor, the gallery and the
// resolution reader each round the result as their own rule says.
constexpr double kMetresPerInch = 0.0254;
constexpr double DpiFromDpm(double dotsPerMetre) {
  return dotsPerMetre * kMetresPerInch;
}
constexpr double DpmFromDpi(double dotsPerInch) {
  return dotsPerInch / kMetresPerInch;
}
constexpr double DpiFromDpcm(double dotsPerCentimetre) {
  return dotsPerCentimetre * 2.54;
}

// Both keep the source's pixel format and colour table and give exactly
// Qt's own transform of it (QImage::mirrored, QImage::transformed); large
// pictures are done in bands on several threads. Null when the output
// cannot be allocated.
//
// A mirrored copy, same size and resolutions: horizontalAxis true turns it
// upside down, false swaps left and right.
QImage FlipImg(const QImage &picture, bool horizontalAxis);
// Mode 1 a quarter turn clockwise, 2 a half turn, 3 a quarter turn
// counter-clockwise. A null image for another mode (FnctsPivImgNbre
// untouched) or when honourStop and ArretUrg is seen at the start of a
// band of outer steps (one step per source column for a quarter turn, per
// row for the half turn). FnctsPivImgNbre starts at 0 and adds each band's
// steps when it is done: it ends at the number of steps, and after a stop
// holds those done.
QImage PivotImg(const QImage &picture, int8_t mode, bool honourStop);

} // namespace Fncts
