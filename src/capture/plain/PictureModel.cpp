/*
 * Keeps one source picture in memory and derives the saved one from it on demand. A load settles
 * the resolutions and both coefficients; flips, turns and crops then replace the source, mark it
 * unsaved and notify the listener. Coefficient steps only change numbers, which savedSize and
 * savedPicture read later, so scaling never touches the source and repeated size steps lose no
 * detail. stepSize does not look at the picture's size: lowering a coefficient that has grown too
 * large is left to fitSavedSize.
 */
#include "capture/plain/PictureModel.h"

#include "capture/plain/CaptFiles.h"
#include "capture/plain/CropFrame.h"
#include "util/plain/FnctsImage.h"

#include <algorithm>
#include <cmath>

namespace captpicture {

int savedSide(int side, double coeffDim) {
  // For a side of 101, a coefficient of 1.5 gives 151.5, rounded up to 152, and -2 gives 50.5,
  // rounded up to 51.
  return coeffDim > 0 ? cropframe::round(side * coeffDim) : cropframe::round(side / -coeffDim);
}

bool Picture::load(QImage picture, bool capture, double screenScale, const QRect &veil) {
  coeffDim_ = 1;
  const bool placeholder = picture.isNull();
  if (!placeholder) {
    if (capture) {
      // A scale of 1.25 gives 1 and 72 dpi, 1.5 gives 2 and 144 dpi, and 3 is held at 2.
      coeffDpi_ = qint16(std::clamp(cropframe::round(screenScale), 1, 2));
      dpiH_ = dpiV_ = qint16(72 * coeffDpi_);
      picture.setDotsPerMeterX(captfiles::dpmFromDpi(dpiH_));
      picture.setDotsPerMeterY(captfiles::dpmFromDpi(dpiV_));
    } else {
      dpiH_ = captfiles::dpiFromDpm(picture.dotsPerMeterX());
      dpiV_ = captfiles::dpiFromDpm(picture.dotsPerMeterY());
      InitCoeffDpi();
    }
  } else {
    picture = QImage(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::black);
    dpiH_ = dpiV_ = 72;
    coeffDpi_ = 1;
  }
  // The veil is in points and the picture in pixels: at coefficient 2, a veil of 300 x 200 at (10,
  // 20) cuts 600 x 400 pixels at (20, 40). An empty veil, or one beside the picture, leaves it
  // whole.
  const QRect cut = QRect(veil.topLeft() * coeffDpi_, veil.size() * coeffDpi_).intersected(picture.rect());
  if (!cut.isEmpty())
    picture = CropImg(picture, dpiH_, dpiV_, cut.x(), cut.y(), cut.width(), cut.height());
  imgCapt_ = picture;
  // Needs the final dpiH_ and coeffDpi_. The rounding can show in a save: 215 dpi gives
  // coefficient 3 and base 72, so savedDpiH returns 216.
  baseDpiH_ = qint16(cropframe::round(double(dpiH_) / coeffDpi_));
  baseDpiV_ = qint16(cropframe::round(double(dpiV_) / coeffDpi_));
  // Told last, so that the listener reads resolutions and coefficients that already belong to the
  // new picture.
  tell(Change::NewPicture);
  return placeholder;
}

void Picture::dropPlaceholder() {
  imgCapt_ = QImage();
  tell(Change::NewPicture);
}

void Picture::flip(bool horizontalAxis) {
  if (imgCapt_.isNull())
    return;
  imgCapt_ = Fncts::FlipImg(imgCapt_, horizontalAxis); // null when the mirrored copy could not be held
  markChanged();
  tell(Change::Edited);
}

QImage Picture::turned(const QImage &picture, int mode) {
  return Fncts::PivotImg(picture, int8_t(mode), true);
}

bool Picture::takeTurn(const QImage &result) {
  if (result.isNull())
    return false;
  imgCapt_ = result;
  // A density of 0 means the result records none on that axis; the earlier resolution is then
  // kept.
  if (result.dotsPerMeterX() > 0)
    dpiH_ = captfiles::dpiFromDpm(result.dotsPerMeterX());
  if (result.dotsPerMeterY() > 0)
    dpiV_ = captfiles::dpiFromDpm(result.dotsPerMeterY());
  // baseDpiH_ and baseDpiV_ stay as loaded (see the header).
  markChanged();
  tell(Change::Edited);
  return true;
}

bool Picture::turn(int mode) {
  return takeTurn(turned(imgCapt_, mode));
}

void Picture::crop(const QRect &source) {
  markChanged();
  imgCapt_ = CropImg(imgCapt_, dpiH_, dpiV_, source.x(), source.y(), source.width(), source.height());
  tell(Change::Edited);
}

QImage Picture::CropImg(const QImage &source, qint16 dpiH, qint16 dpiV, int x, int y, int width, int height) {
  QImage out = source.copy(x, y, width, height);
  out.setDotsPerMeterX(captfiles::dpmFromDpi(dpiH));
  out.setDotsPerMeterY(captfiles::dpmFromDpi(dpiV));
  return out;
}

void Picture::stepDpi(int step) {
  if (step > 0 && coeffDpi_ < 10)
    ++coeffDpi_;
  else if (step < 0 && coeffDpi_ > 1)
    --coeffDpi_;
}

void Picture::stepSize(int step, bool fine) {
  // Rounding to one decimal stops repeated steps of 0.1 from drifting, so the limits below are met
  // exactly.
  auto r10 = [](double v) { return std::round(v * 10) / 10; };
  if (step > 0) {
    if (fine) {
      if (coeffDim_ > 0 && coeffDim_ <= 9.9)
        coeffDim_ = r10(coeffDim_ + 0.1);
    } else {
      // Drops the fraction before stepping: 2.5 goes to 3 and 0.5 to 1, while 10 stays.
      coeffDim_ = std::floor(coeffDim_);
      if (coeffDim_ == -2)
        coeffDim_ = 1;
      else if (coeffDim_ < 10)
        coeffDim_ += 1;
    }
  } else if (step < 0) {
    if (fine) {
      if (coeffDim_ >= 0.2)
        coeffDim_ = r10(coeffDim_ - 0.1);
    } else {
      // The mirror of the upward step: 2.5 becomes 3, then 2, and 0.5 becomes 1, then -2.
      coeffDim_ = std::ceil(coeffDim_);
      if (coeffDim_ == 1)
        coeffDim_ = -2;
      else if (coeffDim_ > -10)
        coeffDim_ -= 1;
      // Reached from 0, the value before any load or resetSize: the step gives -1, which becomes
      // -2.
      if (coeffDim_ == 0 || coeffDim_ == -1)
        coeffDim_ = -2; // never 0 nor -1
    }
  }
}

void Picture::InitCoeffDpi() {
  // Each division drops its remainder: 72 and 144 dpi give (1 + 2) / 2, so 1, and 300 dpi on both
  // axes gives 4.
  const qint16 derived = qint16((dpiH_ / 70 + dpiV_ / 70) / 2);
  // Under 140 dpi on average: one pixel per point.
  coeffDpi_ = derived < 1 ? qint16(1) : derived;
}

bool Picture::fitSavedSize() {
  bool lowered = false;
  const int sw = savedSide(ImgC_W(), coeffDim_), sh = savedSide(ImgC_H(), coeffDim_);
  if (coeffDim_ > 0 && (sw > kMaxSide || sh > kMaxSide)) {
    const int side = sw > kMaxSide ? ImgC_W() : ImgC_H();
    coeffDim_ = std::floor(double(kMaxSide) / side);
    // A source side beyond the limit: the smallest divisor that fits.
    if (coeffDim_ < 1)
      coeffDim_ = -std::max(2.0, std::ceil(double(side) / kMaxSide));
    lowered = true;
  }
  // The area is capped too, so a size step never asks for more memory than
  // one picture may take.
  const double capped = captfiles::capCoeffDimByArea(coeffDim_, ImgC_W(), ImgC_H(), captfiles::sizePixelLimit());
  if (capped != coeffDim_) {
    coeffDim_ = capped;
    lowered = true;
  }
  return lowered;
}

QSize Picture::savedSize() const {
  return QSize(savedSide(ImgC_W(), coeffDim_), savedSide(ImgC_H(), coeffDim_));
}

QImage Picture::savedPicture() const {
  const QSize saved = savedSize();
  // A side of 1 divided by 3 rounds to 0, which no picture can have.
  if (imgCapt_.isNull() || saved.width() <= 0 || saved.height() <= 0)
    return QImage();
  // At an unchanged size the copy shares the source's pixels and skips resampling. Setting its
  // densities below detaches it, so imgCapt_ keeps its own.
  QImage out = saved == QSize(ImgC_W(), ImgC_H())
                   ? imgCapt_
                   : imgCapt_.scaled(saved, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (!out.isNull()) {
    out.setDotsPerMeterX(captfiles::dpmFromDpi(savedDpiH()));
    out.setDotsPerMeterY(captfiles::dpmFromDpi(savedDpiV()));
  }
  return out;
}

} // namespace captpicture
