/*
 * Makes tiny pictures in memory, encodes them, then patches fixed header offsets so that the
 * claimed size, orientation or row order changes while the pixel data stays as it was. The
 * patching functions work on copies, so the caller's bytes are unchanged. withPngSize, withExif
 * and topDown index straight into the header and need a complete file of their own format, such as
 * encoded() returns.
 */
#include "PictureSeeds.h"

#include <QBuffer>
#include <QImageWriter>

namespace qvfuzz {

QByteArray encoded(const QImage &picture, const char *format) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(picture);
  return out;
}

QImage field(int w, int h, QImage::Format format, int dpi) {
  QImage p(w, h, format);
  p.fill(Qt::darkCyan);
  p.setPixelColor(0, 0, Qt::red);
  if (dpi > 0) {
    // Qt stores dots per metre: 300 per inch gives 11811.
    p.setDotsPerMeterX(qRound(dpi / 0.0254));
    p.setDotsPerMeterY(qRound(dpi / 0.0254));
  }
  return p;
}

QByteArray withClaimedSize(QByteArray jpeg, int w, int h) {
  for (int i = 2; i + 8 < jpeg.size(); ++i) {
    const uchar m = uchar(jpeg[i + 1]);
    // C0 and C2 start a baseline or progressive frame; after marker, length and precision come
    // height, then width, high byte first.
    if (uchar(jpeg[i]) == 0xff && (m == 0xc0 || m == 0xc2)) {
      jpeg[i + 5] = char(h >> 8), jpeg[i + 6] = char(h & 0xff);
      jpeg[i + 7] = char(w >> 8), jpeg[i + 8] = char(w & 0xff);
      break;
    }
  }
  return jpeg;
}

QByteArray withPngSize(QByteArray png, quint32 w, quint32 h) {
  for (int i = 0; i < 4; ++i) {
    // Width starts at 16: signature 8, chunk length 4, chunk type 4.
    png[16 + i] = char(w >> (24 - 8 * i));
    png[20 + i] = char(h >> (24 - 8 * i));
  }
  return png;
}

QByteArray withExif(const QByteArray &jpeg, int orientation) {
  QByteArray t("II*\0\x08\0\0\0", 8);
  auto u16 = [&](int v) { t.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
  auto u32 = [&](quint32 v) { u16(int(v & 0xffff)), u16(int(v >> 16)); };
  u16(4);
  // Offset of the first resolution value from the TIFF header: 8 + 2 + 48 + 4 = 62; the second is
  // at 70.
  const quint32 values = 8 + 2 + 4 * 12 + 4;
  u16(0x0112), u16(3), u32(1), u16(orientation), u16(0);
  u16(0x011A), u16(5), u32(1), u32(values);
  u16(0x011B), u16(5), u32(1), u32(values + 8);
  u16(0x0128), u16(3), u32(1), u16(2), u16(0);
  u32(0);
  u32(300), u32(1), u32(150), u32(1);
  const QByteArray payload = QByteArray("Exif\0\0", 6) + t;
  // The segment length counts its own two bytes: 84 of payload gives 86.
  const int length = int(payload.size()) + 2;
  const QByteArray segment = QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + payload;
  const int at = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5])); // after the JFIF segment
  return jpeg.left(at) + segment + jpeg.mid(at);
}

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

QByteArray topDown(QByteArray bmp) {
  const qint32 height = -(uchar(bmp[22]) | uchar(bmp[23]) << 8 | uchar(bmp[24]) << 16 | uchar(bmp[25]) << 24);
  for (int i = 0; i < 4; ++i)
    bmp[22 + i] = char(quint32(height) >> (8 * i));
  return bmp;
}

} // namespace qvfuzz
