#include "util/plain/PictureLimits.h"

#include "util/plain/FnctsPlain.h"

#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace Fncts {

qint64 PictureByteLimitFor(qint64 physicalMemoryBytes) {
  constexpr qint64 floor = qint64(512) << 20;
  return std::max(floor, physicalMemoryBytes / 4);
}

qint64 PictureByteLimit() {
  qint64 physical = qint64(4) << 30;
#if defined(Q_OS_UNIX)
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && size > 0)
    physical = qint64(pages) * qint64(size);
#endif
  return PictureByteLimitFor(physical);
}

bool PictureSizeAllowed(const QSize &size) {
  return PictureSizeAllowed(size, PictureByteLimit());
}

bool PictureSizeAllowed(const QSize &size, qint64 byteLimit, int pixelBytes) {
  return size.width() > 0 && size.height() > 0 && qint64(size.width()) * size.height() * pixelBytes <= byteLimit;
}

QSize PictureHeaderSize(QImageReader &reader) {
  QSize size = reader.size();
  // A BMP stored top down gives its height negative, as its header holds it.
  if (size != QSize() && (size.width() < 0 || size.height() < 0)) {
    auto side = [](int v) { return v == INT_MIN ? INT_MAX : std::abs(v); };
    size = QSize(side(size.width()), side(size.height()));
  }
  QIODevice *device = reader.device();
  if (!size.isValid() || reader.format() != "gif" || !device || device->isSequential())
    return size;
  // "GIF89a", then the logical screen's width and height (16 bits, least
  // significant byte first), which Qt's decoder takes as they are. A side of
  // 0 it takes from the first frame, as its size does.
  const qint64 at = device->pos();
  QByteArray head;
  if (device->seek(0))
    head = device->read(10);
  device->seek(at);
  if (head.size() < 10)
    return size;
  const int w = uchar(head[6]) | uchar(head[7]) << 8, h = uchar(head[8]) | uchar(head[9]) << 8;
  if (w > 0)
    size.setWidth(w);
  if (h > 0)
    size.setHeight(h);
  return size;
}

int PicturePixelBytes(const QImageReader &reader) {
  // Qt's JPEG reader gives 8 bits a channel at most, and before decoding a
  // damaged file it can answer with a form it never set.
  if (reader.format() == "jpeg")
    return 4;
  // Taken as a number: a reader may answer with one that names no form.
  const int format = int(reader.imageFormat());
  if (format <= int(QImage::Format_Invalid) || format >= int(QImage::NImageFormats))
    return 4;
  return std::max(4, (QImage::toPixelFormat(QImage::Format(format)).bitsPerPixel() + 7) / 8);
}

namespace {

// The coefficients a JPEG decoder holds for the frame header `frame` (the
// segment's bytes after its length): for each component, its blocks of
// 8 x 8 at its sampling, rounded up to whole groups of its sampling
// factors, 64 coefficients of 2 bytes each. 0 for a header libjpeg refuses.
qint64 CoefficientBytes(const QByteArray &frame) {
  if (frame.size() < 6)
    return 0;
  const qint64 height = uchar(frame[1]) << 8 | uchar(frame[2]), width = uchar(frame[3]) << 8 | uchar(frame[4]);
  const int components = uchar(frame[5]);
  if (width == 0 || height == 0 || components == 0 || frame.size() < 6 + 3 * components)
    return 0;
  int maxH = 1, maxV = 1;
  for (int c = 0; c < components; ++c) {
    const int h = uchar(frame[7 + 3 * c]) >> 4, v = uchar(frame[7 + 3 * c]) & 15;
    if (h < 1 || h > 4 || v < 1 || v > 4)
      return 0;
    maxH = std::max(maxH, h), maxV = std::max(maxV, v);
  }
  auto up = [](qint64 n, qint64 d) { return (n + d - 1) / d; };
  qint64 bytes = 0;
  for (int c = 0; c < components; ++c) {
    const int h = uchar(frame[7 + 3 * c]) >> 4, v = uchar(frame[7 + 3 * c]) & 15;
    const qint64 across = up(up(width * h, 8 * maxH), h) * h, down = up(up(height * v, 8 * maxV), v) * v;
    bytes += across * down * 64 * 2;
  }
  return bytes;
}

} // namespace

qint64 PictureDecoderBytes(QImageReader &reader) {
  QIODevice *device = reader.device();
  if (reader.format() != "jpeg" || !device || device->isSequential() || !device->isReadable())
    return 0;
  const qint64 at = device->pos();
  qint64 bytes = 0;
  char c = 0;
  if (device->seek(0) && device->read(2) == QByteArray("\xff\xd8", 2)) {
    // The segments before the frame header, each a marker (0xff, maybe
    // repeated, then its code) and its length (16 bits, most significant
    // byte first, itself included).
    while (device->getChar(&c) && uchar(c) == 0xff) {
      while (device->getChar(&c) && uchar(c) == 0xff) {
      }
      const int marker = uchar(c);
      if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8))
        continue; // no length
      const QByteArray length = device->read(2);
      if (length.size() < 2 || marker == 0xd9 || marker == 0xda)
        break; // the end, or the first scan: no frame header
      const qint64 bytesAfter = (uchar(length[0]) << 8 | uchar(length[1])) - 2;
      const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
      if (frame) {
        // libjpeg decodes SOF2 and SOF10 progressively (Huffman and
        // arithmetic coding), the others in one pass or not at all.
        if (marker == 0xc2 || marker == 0xca)
          bytes = CoefficientBytes(device->read(std::max<qint64>(bytesAfter, 0)));
        break;
      }
      if (bytesAfter < 0 || !device->seek(device->pos() + bytesAfter))
        break;
    }
  }
  device->seek(at);
  return bytes;
}

void RaisePictureReadLimit() {
  static std::once_flag once;
  std::call_once(once, [] {
    const int megabytes = int(std::min<qint64>((PictureByteLimit() >> 20) + 1, INT_MAX));
    if (QImageReader::allocationLimit() < megabytes)
      QImageReader::setAllocationLimit(megabytes);
  });
}

void ReadByContent(QImageReader &reader) {
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
}

bool OpenPictureFile(QImageReader &reader, QFile &file) {
  reader.setDevice(nullptr);
  if (!OpenPlainFile(file))
    return false;
  reader.setDevice(&file);
  ReadByContent(reader);
  return true;
}

PictureRead ReadPictureWithin(QImageReader &reader, qint64 byteLimit, QImage &picture) {
  picture = QImage();
  // Counted in what the reader decodes to: a GIF at its logical screen, a
  // 16-bit PNG at 8 bytes a pixel.
  const QSize size = PictureHeaderSize(reader);
  if (!size.isEmpty() && !PictureSizeAllowed(size, byteLimit, PicturePixelBytes(reader)))
    return PictureRead::TooLarge;
  RaisePictureReadLimit();
  QImage read = reader.read();
  if (read.isNull())
    return PictureRead::Unreadable;
  if (read.sizeInBytes() > byteLimit)
    return PictureRead::TooLarge;
  picture = std::move(read);
  return PictureRead::Read;
}

QImage ReadPictureWithin(const QString &file, qint64 byteLimit) {
  QFile opened(file);
  QImageReader reader;
  QImage picture;
  if (OpenPictureFile(reader, opened))
    ReadPictureWithin(reader, byteLimit, picture);
  return picture;
}

} // namespace Fncts
