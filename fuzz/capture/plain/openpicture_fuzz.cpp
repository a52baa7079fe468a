// The editor's picture opening on any file: the first byte picks the kind
// of entry the name holds (qvfuzz::writeScratchEntry: mostly a plain file,
// else a link to one, or a pipe, a folder, a device, a socket...), the
// second the name's extension (one the editor's file types list, or .ico, a
// name it does not offer), the rest is the file. Whatever is not a plain
// file (nor a link to one) is refused at once, with no resolution: a reader
// that waited on it would end the run by its time-out. Checks that openPicture gives a picture
// exactly when it says it opened one, that the picture is within the byte
// limit (256 MB, and again at one byte under the size of what it gave, which
// must be refused or kept within), and that its resolution is the one the file records (72 dpi when none), each side
// within 1..1e9 dots per metre; and that storedDpi reads the same bytes the
// same way from the file and from memory, giving only finite positive values.
#include "FuzzSupport.h"
#include "PictureSeeds.h"

#include "capture/plain/CaptFiles.h"
#include "capture/plain/StoredResolution.h"

#include <QBuffer>
#include <QImage>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr qint64 kByteLimit = qint64(256) << 20;

const char *const kExtensions[] = {".png", ".jpg", ".jpeg", ".bmp", ".gif", ".tif", ".tiff", ".pct", ".pict", ".ico"};

QString describe(const QImage &picture) {
  return QStringLiteral("%1 x %2, format %3, %4 bytes")
      .arg(picture.width())
      .arg(picture.height())
      .arg(int(picture.format()))
      .arg(picture.sizeInBytes());
}

void checkOpened(const captfiles::Opened &o, qint64 limit) {
  using Error = captfiles::Opened::Error;
  QV_FUZZ_CHECK((o.error == Error::None) == !o.picture.isNull());
  QV_FUZZ_CHECK(o.error != Error::Missing);
  if (!o.picture.isNull())
    QV_FUZZ_CHECK_SAID(o.picture.sizeInBytes() <= limit,
                       describe(o.picture) + QStringLiteral(" past a limit of %1").arg(limit));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2)
    return 0;
  const QByteArray bytes = qvfuzz::bytes(data + 2, size - 2);
  const QString name = QStringLiteral("in") + QLatin1String(kExtensions[data[1] % std::size(kExtensions)]);
  const qvfuzz::ScratchEntry entry = qvfuzz::writeScratchEntry(name, bytes, data[0]);
  const QString &file = entry.path;
  if (!entry.readable()) {
    QV_FUZZ_CHECK(!captfiles::storedDpi(file));
    const captfiles::Opened o = captfiles::openPicture(file, kByteLimit);
    QV_FUZZ_CHECK(o.picture.isNull() && o.error != captfiles::Opened::Error::None);
    return 0;
  }

  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  const std::optional<QSizeF> dpi = captfiles::storedDpi(buffer);
  QV_FUZZ_CHECK(dpi == captfiles::storedDpi(file));
  if (dpi)
    QV_FUZZ_CHECK(std::isfinite(dpi->width()) && std::isfinite(dpi->height()) && dpi->width() > 0 && dpi->height() > 0);

  const captfiles::Opened o = captfiles::openPicture(file, kByteLimit);
  checkOpened(o, kByteLimit);
  if (o.picture.isNull())
    return 0;
  const QSizeF stored = dpi.value_or(QSizeF(72, 72));
  const int x = o.picture.dotsPerMeterX(), y = o.picture.dotsPerMeterY();
  const bool asStored = x == captfiles::dpmFromDpi(stored.width()) && y == captfiles::dpmFromDpi(stored.height());
  const bool turned = x == captfiles::dpmFromDpi(stored.height()) && y == captfiles::dpmFromDpi(stored.width());
  QV_FUZZ_CHECK_SAID(asStored || turned, QStringLiteral("%1 x %2 dots per metre").arg(x).arg(y));

  // The limit holds at any value, not only far above the picture: one byte
  // under what it takes, it must not come back.
  const qint64 tight = o.picture.sizeInBytes() - 1;
  checkOpened(captfiles::openPicture(file, tight), tight);
  return 0;
}

void qvfuzz::writeSeeds(const SeedSink &put) {
  // The first byte is the kind of entry, the second the extension's index
  // in kExtensions.
  auto seedOf = [&](const char *name, qvfuzz::EntryKind kind, char extension, const QByteArray &bytes) {
    put(QString::fromLatin1(name), char(qvfuzz::selectorOf(kind)) + (extension + bytes));
  };
  auto seed = [&](const char *name, char extension, const QByteArray &bytes) {
    seedOf(name, qvfuzz::EntryKind::Plain, extension, bytes);
  };
  const QByteArray jpeg = encoded(field(16, 12, QImage::Format_RGB32, 300), "JPEG");
  const QByteArray png = encoded(field(8, 6, QImage::Format_ARGB32, 200), "PNG");
  seed("png", 0, png);
  seed("png-16bit", 0, encoded(field(4, 3, QImage::Format_RGBA64, 96), "PNG"));
  seed("png-indexed", 0,
       encoded(field(5, 5, QImage::Format_RGB32, 72).convertToFormat(QImage::Format_Indexed8), "PNG"));
  seed("png-huge-header", 0, withPngSize(png, 9000, 8000));
  seed("png-broken", 0, png.left(png.size() / 2));
  seed("jpeg", 1, jpeg);
  seed("jpeg-exif-turned", 2, withExif(jpeg, 6));
  seed("jpeg-huge-header", 1, withClaimedSize(jpeg, 65500, 65500));
  seed("jpeg-broken", 1, jpeg.left(jpeg.size() / 2));
  seed("bmp", 3, encoded(field(7, 3, QImage::Format_RGB32, 150), "BMP"));
  seed("bmp-top-down", 3, topDown(encoded(field(7, 3, QImage::Format_RGB32, 150), "BMP")));
  seed("gif", 4, gif(1, 1, 1, 1));
  seed("gif-huge-header", 4, gif(65535, 65535, 65535, 65535));
  seed("gif-wide-screen", 4, gif(3000, 2000, 1, 1));
  seed("tiff-tags", 5,
       QByteArray("MM\0*\0\0\0\x08", 8) + QByteArray("\0\x01\x01\x28\0\x03\0\0\0\x01\0\x03\0\0\0\0\0\0", 18));
  seed("ico", 9, encoded(field(16, 16, QImage::Format_ARGB32, 72), "ICO"));
  seed("ppm-as-pict", 7, QByteArray("P6\n2 2\n255\n") + QByteArray(12, '\x7f'));
  seed("pbm-huge-header", 0, QByteArray("P4\n60000 60000\n") + QByteArray(8, '\xaa'));
  seed("xpm", 8, encoded(field(3, 2, QImage::Format_RGB32, 72), "XPM"));
  seed("empty", 0, QByteArray());
  using Kind = qvfuzz::EntryKind;
  seedOf("link-to-jpeg", Kind::Link, 1, jpeg);
  seedOf("pipe-named-jpeg", Kind::Pipe, 1, jpeg);
  seedOf("link-to-pipe", Kind::LinkToPipe, 0, png);
  seedOf("folder-named-png", Kind::Folder, 0, png);
  seedOf("link-to-device", Kind::LinkToDevice, 5, QByteArray());
  seedOf("link-to-memory", Kind::LinkToMemory, 3, QByteArray());
  seedOf("socket-named-gif", Kind::Socket, 4, QByteArray());
}
