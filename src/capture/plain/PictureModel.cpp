#include "capture/plain/PictureModel.h"

#include "capture/plain/CaptFiles.h"
#include "capture/plain/CropFrame.h"
#include "util/plain/FnctsImage.h"

#include <algorithm>
#include <cmath>

namespace captpicture {

int savedSide(int side, double coeffDim) {
  return coeffDim > 0 ? cropframe::round(side * coeffDim) : cropframe::round(side / -coeffDim);
}

bool Picture::load(QImage picture, bool capture, double screenScale, const QRect &veil) {
  CoeffDim = 1;
  const bool placeholder = picture.isNull();
  if (!placeholder) {
    ImgC_W = picture.width();
    ImgC_H = picture.height();
    if (capture) {
      CoeffDpi = qint16(std::clamp(cropframe::round(screenScale), 1, 2));
      ImgC_DpiH = ImgC_DpiV = qint16(72 * CoeffDpi);
      picture.setDotsPerMeterX(captfiles::dpmFromDpi(ImgC_DpiH));
      picture.setDotsPerMeterY(captfiles::dpmFromDpi(ImgC_DpiV));
    } else {
      ImgC_DpiH = captfiles::dpiFromDpm(picture.dotsPerMeterX());
      ImgC_DpiV = captfiles::dpiFromDpm(picture.dotsPerMeterY());
      InitCoeffDpi();
    }
  } else {
    picture = QImage(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ImgC_W = ImgC_H = 100;
    ImgC_DpiH = ImgC_DpiV = 72;
    CoeffDpi = 1;
  }
  const QRect cut = QRect(veil.topLeft() * CoeffDpi, veil.size() * CoeffDpi).intersected(picture.rect());
  if (!cut.isEmpty()) {
    picture = CropImg(picture, ImgC_DpiH, ImgC_DpiV, cut.x(), cut.y(), cut.width(), cut.height());
    ImgC_W = picture.width();
    ImgC_H = picture.height();
  }
  imgCapt_ = picture;
  BaseDpiH = qint16(cropframe::round(double(ImgC_DpiH) / CoeffDpi));
  BaseDpiV = qint16(cropframe::round(double(ImgC_DpiV) / CoeffDpi));
  return placeholder;
}

void Picture::dropPlaceholder() {
  imgCapt_ = QImage();
  ImgC_W = ImgC_H = 0;
}

void Picture::flip(bool horizontalAxis) {
  if (imgCapt_.isNull())
    return;
  imgCapt_ = Fncts::FlipImg(imgCapt_, horizontalAxis);
  if (imgCapt_.isNull()) // the mirrored copy could not be held
    ImgC_W = ImgC_H = 0;
  markChanged();
}

QImage Picture::turned(const QImage &picture, int mode) {
  return Fncts::PivotImg(picture, int8_t(mode), true);
}

bool Picture::takeTurn(const QImage &result) {
  if (result.isNull())
    return false;
  imgCapt_ = result;
  ImgC_W = result.width();
  ImgC_H = result.height();
  if (result.dotsPerMeterX() > 0)
    ImgC_DpiH = captfiles::dpiFromDpm(result.dotsPerMeterX());
  if (result.dotsPerMeterY() > 0)
    ImgC_DpiV = captfiles::dpiFromDpm(result.dotsPerMeterY());
  markChanged();
  return true;
}

bool Picture::turn(int mode) {
  return takeTurn(turned(imgCapt_, mode));
}

void Picture::crop(const QRect &source) {
  markChanged();
  imgCapt_ = CropImg(imgCapt_, ImgC_DpiH, ImgC_DpiV, source.x(), source.y(), source.width(), source.height());
  ImgC_W = imgCapt_.width();
  ImgC_H = imgCapt_.height();
}

QImage Picture::CropImg(const QImage &source, qint16 dpiH, qint16 dpiV, int x, int y, int width, int height) {
  QImage out = source.copy(x, y, width, height);
  out.setDotsPerMeterX(captfiles::dpmFromDpi(dpiH));
  out.setDotsPerMeterY(captfiles::dpmFromDpi(dpiV));
  return out;
}

void Picture::stepDpi(int step) {
  if (step > 0 && CoeffDpi < 10)
    ++CoeffDpi;
  else if (step < 0 && CoeffDpi > 1)
    --CoeffDpi;
}

void Picture::stepSize(int step, bool fine) {
  auto r10 = [](double v) { return std::round(v * 10) / 10; };
  if (step > 0) {
    if (fine) {
      if (CoeffDim > 0 && CoeffDim <= 9.9)
        CoeffDim = r10(CoeffDim + 0.1);
    } else {
      CoeffDim = std::floor(CoeffDim);
      if (CoeffDim == -2)
        CoeffDim = 1;
      else if (CoeffDim < 10)
        CoeffDim += 1;
    }
  } else if (step < 0) {
    if (fine) {
      if (CoeffDim >= 0.2)
        CoeffDim = r10(CoeffDim - 0.1);
    } else {
      CoeffDim = std::ceil(CoeffDim);
      if (CoeffDim == 1)
        CoeffDim = -2;
      else if (CoeffDim > -10)
        CoeffDim -= 1;
      if (CoeffDim == 0 || CoeffDim == -1)
        CoeffDim = -2; // never 0 nor -1
    }
  }
}

void Picture::InitCoeffDpi() {
  const qint16 derived = qint16((ImgC_DpiH / 70 + ImgC_DpiV / 70) / 2);
  // Under 140 dpi on average: one pixel per point.
  CoeffDpi = derived < 1 ? qint16(1) : derived;
}

bool Picture::fitSavedSize() {
  bool lowered = false;
  const int sw = savedSide(ImgC_W, CoeffDim), sh = savedSide(ImgC_H, CoeffDim);
  if (CoeffDim > 0 && (sw > kMaxSide || sh > kMaxSide)) {
    const int side = sw > kMaxSide ? ImgC_W : ImgC_H;
    CoeffDim = std::floor(double(kMaxSide) / side);
    // A source side beyond the limit: the smallest divisor that fits.
    if (CoeffDim < 1)
      CoeffDim = -std::max(2.0, std::ceil(double(side) / kMaxSide));
    lowered = true;
  }
  // The area is capped too, so a size step never asks for more memory than
  // one picture may take.
  const double capped = captfiles::capCoeffDimByArea(CoeffDim, ImgC_W, ImgC_H, captfiles::sizePixelLimit());
  if (capped != CoeffDim) {
    CoeffDim = capped;
    lowered = true;
  }
  return lowered;
}

QSize Picture::savedSize() const {
  return QSize(savedSide(ImgC_W, CoeffDim), savedSide(ImgC_H, CoeffDim));
}

QImage Picture::savedPicture() const {
  const QSize saved = savedSize();
  if (imgCapt_.isNull() || saved.width() <= 0 || saved.height() <= 0)
    return QImage();
  QImage out = saved == QSize(ImgC_W, ImgC_H) ? imgCapt_
                                              : imgCapt_.scaled(saved, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (!out.isNull()) {
    out.setDotsPerMeterX(captfiles::dpmFromDpi(savedDpiH()));
    out.setDotsPerMeterY(captfiles::dpmFromDpi(savedDpiV()));
  }
  return out;
}

} // namespace captpicture
