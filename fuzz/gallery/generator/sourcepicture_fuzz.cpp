// The gallery generator's reading of one source picture on any file: the
// first byte picks the name's extension (a picture extension of the list)
// and the size the run needs, the rest is the file. Read with a 256 MB
// limit, checks that the header reader gives a shown size only for a
// picture within the limit (the stored size, or it turned a quarter), and
// that a decoded picture is within the limit, has the size the header
// promised (the decoding size for the need, as the run plans its memory
// with), at most the bytes a pixel the header said, and is reported at its
// full shown size.
#include "FuzzSupport.h"

#include "gallery/generator/PictureWriter.h"
#include "util/plain/PictureLimits.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSize>

#include <iterator>

namespace {

constexpr qint64 kByteLimit = qint64(256) << 20;

const char *const kExtensions[] = {".jpg", ".png", ".bmp", ".gif", ".tiff", ".jpeg", ".tif", ".pct"};
// The sizes a run asks for: the thumbnail box, the picture box at each
// density, and one larger than any picture here.
const QSize kNeeds[] = {{200, 150}, {1000, 1000}, {2000, 2000}, {3000, 3000}, {20, 20}, {100000, 100000}};

QString sizeText(const QSize &s) {
  return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  const QString name = QStringLiteral("source") + QLatin1String(kExtensions[(data[0] & 7) % std::size(kExtensions)]);
  const QSize need = kNeeds[(data[0] >> 3) % std::size(kNeeds)];
  const QString file = qvfuzz::writeScratchFile(name, qvfuzz::bytes(data + 1, size - 1));

  const gen::SourceHeader h = gen::ReadHeader(file, kByteLimit);
  if (h.shown.isValid()) {
    QV_FUZZ_CHECK_SAID(Fncts::PictureSizeAllowed(h.raw, kByteLimit), sizeText(h.raw));
    QV_FUZZ_CHECK(h.shown == h.raw || h.shown == h.raw.transposed());
  }
  const gen::SourcePicture s = gen::ReadSource(file, need.width(), need.height(), kByteLimit);
  if (s.image.isNull())
    return 0;
  const QString said =
      sizeText(s.image.size()) +
      QStringLiteral(", format %1, %2 bytes; header ").arg(int(s.image.format())).arg(s.image.sizeInBytes()) +
      sizeText(h.raw);
  QV_FUZZ_CHECK_SAID(s.image.sizeInBytes() <= kByteLimit, said);
  if (!h.shown.isValid())
    return 0;
  QV_FUZZ_CHECK_SAID(s.size == h.shown, said);
  const QSize decode = gen::DecodeSize(h, need.width(), need.height());
  const QSize shownDecode = h.shown == h.raw ? decode : decode.transposed();
  QV_FUZZ_CHECK_SAID(s.image.size() == shownDecode, said + QStringLiteral("; decoding at ") + sizeText(decode));
  QV_FUZZ_CHECK_SAID(s.image.sizeInBytes() <= qint64(decode.width()) * decode.height() * h.pixelBytes, said);
  return 0;
}

namespace {

QByteArray encoded(const QImage &picture, const char *format) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(picture);
  return out;
}

QImage field(int w, int h, QImage::Format format = QImage::Format_RGB32) {
  QImage p(w, h, format);
  p.fill(Qt::gray);
  p.setPixelColor(0, 0, Qt::red);
  return p;
}

// The size in a JPEG's frame header replaced: as small a file, claiming w x h.
QByteArray withClaimedSize(QByteArray jpeg, int w, int h) {
  for (int i = 2; i + 8 < jpeg.size(); ++i) {
    const uchar m = uchar(jpeg[i + 1]);
    if (uchar(jpeg[i]) == 0xff && (m == 0xc0 || m == 0xc2)) {
      jpeg[i + 5] = char(h >> 8), jpeg[i + 6] = char(h & 0xff);
      jpeg[i + 7] = char(w >> 8), jpeg[i + 8] = char(w & 0xff);
      break;
    }
  }
  return jpeg;
}

// The JPEG with an EXIF block holding only the orientation tag, after the
// JFIF segment.
QByteArray withOrientation(const QByteArray &jpeg, int orientation) {
  QByteArray t("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18);
  t.append(char(orientation)).append(QByteArray(7, '\0'));
  const QByteArray payload = QByteArray("Exif\0\0", 6) + t;
  const int length = int(payload.size()) + 2;
  const int at = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
  return jpeg.left(at) + QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + payload + jpeg.mid(at);
}

QByteArray withPngSize(QByteArray png, quint32 w, quint32 h) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = char(w >> (24 - 8 * i));
    png[20 + i] = char(h >> (24 - 8 * i));
  }
  return png;
}

// One-pixel GIF with a two-colour table, claiming a screen of w x h and a
// frame of fw x fh.
QByteArray gif(int w, int h, int fw, int fh) {
  QByteArray g("GIF89a");
  auto u16 = [&](int v) { g.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
  u16(w), u16(h);
  g.append("\x80\0\0\xff\xff\xff\0\0\0", 9);
  g.append(',');
  u16(0), u16(0), u16(fw), u16(fh);
  g.append("\0\x02\x02\x44\x01\0;", 7);
  return g;
}

// The BMP stored top down: its header's height made negative.
QByteArray topDown(QByteArray bmp) {
  const qint32 height = -(uchar(bmp[22]) | uchar(bmp[23]) << 8 | uchar(bmp[24]) << 16 | uchar(bmp[25]) << 24);
  for (int i = 0; i < 4; ++i)
    bmp[22 + i] = char(quint32(height) >> (8 * i));
  return bmp;
}

} // namespace

void qvfuzz::writeSeeds(const SeedSink &put) {
  // The first byte: the extension's index in its low three bits, the
  // need's above.
  auto seed = [&](const char *name, int extension, int need, const QByteArray &bytes) {
    put(QString::fromLatin1(name), char(extension | need << 3) + bytes);
  };
  const QByteArray jpeg = encoded(field(320, 240), "JPEG");
  const QByteArray png = encoded(field(30, 20, QImage::Format_ARGB32), "PNG");
  seed("jpeg-scaled", 0, 4, jpeg);
  seed("jpeg-whole", 5, 3, jpeg);
  seed("jpeg-turned", 0, 4, withOrientation(jpeg, 6));
  seed("jpeg-flipped", 0, 1, withOrientation(encoded(field(40, 30), "JPEG"), 2));
  seed("jpeg-huge-header", 0, 0, withClaimedSize(jpeg, 65500, 65500));
  seed("jpeg-broken", 0, 0, jpeg.left(jpeg.size() / 3));
  seed("png", 1, 0, png);
  seed("png-16bit", 1, 0, encoded(field(4, 3, QImage::Format_RGBA64), "PNG"));
  seed("png-huge-header", 1, 0, withPngSize(png, 9000, 8000));
  seed("bmp", 2, 4, encoded(field(12, 10), "BMP"));
  seed("bmp-top-down", 2, 4, topDown(encoded(field(12, 10), "BMP")));
  seed("gif", 3, 0, gif(1, 1, 1, 1));
  seed("gif-wide-screen", 3, 0, gif(3000, 2000, 1, 1));
  seed("gif-frame-only", 3, 1, gif(0, 0, 40, 30));
  seed("ppm-as-tiff", 4, 0, QByteArray("P6\n2 2\n255\n") + QByteArray(12, '\x40'));
  seed("empty", 0, 0, QByteArray());
}
