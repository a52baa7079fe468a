// Picture flips and rotations, one scan line at a time.
#include "util/Fncts.h"

#include <algorithm>
#include <cstring>

namespace Fncts {
namespace {

// The 32-bit form the work is done in, and the form of the output: it
// keeps an alpha channel (opaque pixels of an RGB32 source copy as they
// are, their top byte being 0xFF).
QImage::Format outputFormat(const QImage &src) {
  return src.format() == QImage::Format_ARGB32_Premultiplied ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_ARGB32;
}

QImage workingSource(const QImage &src) {
  switch (src.format()) {
  case QImage::Format_ARGB32:
  case QImage::Format_ARGB32_Premultiplied:
  case QImage::Format_RGB32:
    return src;
  default:
    return src.convertToFormat(QImage::Format_ARGB32);
  }
}

const quint32 *row(const QImage &img, int y) {
  return reinterpret_cast<const quint32 *>(img.constScanLine(y));
}
quint32 *row(QImage &img, int y) {
  return reinterpret_cast<quint32 *>(img.scanLine(y));
}

} // namespace

QImage FlipImg(const QImage &picture, bool horizontalAxis) {
  if (picture.isNull())
    return QImage();
  const QImage src = workingSource(picture);
  const int w = src.width(), h = src.height();
  QImage out(w, h, outputFormat(picture));
  if (out.isNull())
    return QImage();
  out.setDotsPerMeterX(picture.dotsPerMeterX());
  out.setDotsPerMeterY(picture.dotsPerMeterY());
  const size_t bytes = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    if (horizontalAxis) {
      std::memcpy(row(out, h - 1 - y), row(src, y), bytes);
    } else {
      const quint32 *s = row(src, y);
      std::reverse_copy(s, s + w, row(out, y));
    }
  }
  return out;
}

QImage PivotImg(const QImage &picture, int8_t mode, bool honourStop) {
  if (mode != 1 && mode != 2 && mode != 3)
    return QImage();
  FnctsPivImgNbre = 0;
  if (picture.isNull())
    return QImage();
  const QImage src = workingSource(picture);
  const int w = src.width(), h = src.height();
  const bool quarter = mode != 2;
  QImage out(quarter ? h : w, quarter ? w : h, outputFormat(picture));
  if (out.isNull())
    return QImage();
  out.setDotsPerMeterX(quarter ? picture.dotsPerMeterY() : picture.dotsPerMeterX());
  out.setDotsPerMeterY(quarter ? picture.dotsPerMeterX() : picture.dotsPerMeterY());

  const uchar *srcBits = src.constBits();
  const qsizetype srcStride = src.bytesPerLine();
  const int steps = quarter ? w : h;
  for (int k = 0; k < steps; ++k) {
    if (honourStop && ArretUrg)
      return QImage();
    if (mode == 1) {
      // Source column k becomes output row k, bottom of the column first.
      quint32 *d = row(out, k);
      const uchar *s = srcBits + static_cast<qsizetype>(k) * 4;
      for (int y = 0; y < h; ++y, s += srcStride)
        d[h - 1 - y] = *reinterpret_cast<const quint32 *>(s);
    } else if (mode == 3) {
      // Source column k becomes output row W-1-k, top of the column first.
      quint32 *d = row(out, w - 1 - k);
      const uchar *s = srcBits + static_cast<qsizetype>(k) * 4;
      for (int y = 0; y < h; ++y, s += srcStride)
        d[y] = *reinterpret_cast<const quint32 *>(s);
    } else {
      const quint32 *s = row(src, k);
      std::reverse_copy(s, s + w, row(out, h - 1 - k));
    }
    FnctsPivImgNbre = k + 1;
  }
  return out;
}

} // namespace Fncts
