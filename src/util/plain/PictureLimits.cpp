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
