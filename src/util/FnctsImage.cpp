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

  if (!quarter) {
    for (int k = 0; k < h; ++k) {
      if (honourStop && ArretUrg)
        return QImage();
      const quint32 *s = row(src, k);
      std::reverse_copy(s, s + w, row(out, h - 1 - k));
      FnctsPivImgNbre = k + 1;
    }
    return out;
  }

  // Quarter turns: source column k becomes output row k (mode 1, bottom of
  // the column first) or output row W-1-k (mode 3, top first). Columns are
  // read a band of kBand at a time, one cache line of each source row, so
  // the walk down the rows stays cheap; the stop request and the counter
  // still go column by column: a stop seen at column k drops the output
  // and leaves the counter at k.
  constexpr int kBand = 16;
  quint32 *dst[kBand];
  for (int kb = 0; kb < w; kb += kBand) {
    if (honourStop && ArretUrg)
      return QImage();
    const int band = std::min(kBand, w - kb);
    for (int j = 0; j < band; ++j)
      dst[j] = row(out, mode == 1 ? kb + j : w - 1 - (kb + j));
    for (int y = 0; y < h; ++y) {
      const quint32 *s = row(src, y) + kb;
      const int at = mode == 1 ? h - 1 - y : y;
      for (int j = 0; j < band; ++j)
        dst[j][at] = s[j];
    }
    for (int j = 0; j < band; ++j) {
      if (j > 0 && honourStop && ArretUrg)
        return QImage();
      FnctsPivImgNbre = kb + j + 1;
    }
  }
  return out;
}

} // namespace Fncts
