// Picture files made for the resolution tests: Qt's encoders, then their
// headers changed the way cameras and other programs write them.
#pragma once

#include "capture/plain/StoredResolution.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace resolutioncases {

// Encodes a plain picture in memory with its resolution set in Qt's unit, dots per metre: 300 dpi
// is 300 / 0.0254, rounded to 11811. That rounding is why the tests compare whole dpi.
inline QByteArray encoded(const char *format, int dpi, int w = 8, int h = 6) {
  QImage p(w, h, QImage::Format_RGB32);
  p.fill(Qt::darkCyan);
  p.setDotsPerMeterX(qRound(dpi / 0.0254));
  p.setDotsPerMeterY(qRound(dpi / 0.0254));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(p);
  return bytes;
}

// Qt's JPEG starts with its JFIF segment: FF D8, FF E0, length, "JFIF\0",
// version, unit, horizontal and vertical density.
inline QByteArray withJfif(QByteArray jpeg, int unit, int x, int y) {
  // The fixed offsets below hold only if the JFIF segment comes first. The explicit 5 keeps the
  // closing NUL in the comparison.
  EXPECT_EQ(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
  jpeg[13] = char(unit);
  jpeg[14] = char(x >> 8), jpeg[15] = char(x & 0xFF);
  jpeg[16] = char(y >> 8), jpeg[17] = char(y & 0xFF);
  return jpeg;
}

// The segment's length counts its own two bytes but not the FF E0 marker, so the rest starts at 4
// + length. The first two bytes, the start-of-image marker, stay.
inline QByteArray withoutJfif(const QByteArray &jpeg) {
  return jpeg.left(2) + jpeg.mid(4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5])));
}

// A TIFF structure holding one directory with the tags given (tag, type,
// value or the value's bytes), in either byte order.
struct Tag {
  int tag;
  int type; // 3 SHORT, 5 RATIONAL
  // A RATIONAL is a / b; a SHORT uses a alone.
  quint32 a = 0, b = 1;
};
inline QByteArray tiff(bool bigEndian, const std::vector<Tag> &tags) {
  QByteArray out;
  auto u16 = [&](QByteArray &to, quint32 v) {
    if (bigEndian)
      to.append(char(v >> 8)).append(char(v & 0xFF));
    else
      to.append(char(v & 0xFF)).append(char(v >> 8));
  };
  auto u32 = [&](QByteArray &to, quint32 v) {
    if (bigEndian)
      u16(to, v >> 16), u16(to, v & 0xFFFF);
    else
      u16(to, v & 0xFFFF), u16(to, v >> 16);
  };
  out.append(bigEndian ? "MM" : "II");
  u16(out, 42);
  u32(out, 8);
  u16(out, quint32(tags.size()));
  // Values too wide for a directory entry follow the directory: 8 bytes of header, 2 of count, 12
  // per tag, 4 for the next directory's offset. With two tags they start at 38, and a second
  // RATIONAL lies at 46.
  const quint32 valuesAt = 8 + 2 + 12 * quint32(tags.size()) + 4;
  QByteArray values;
  for (const Tag &t : tags) {
    u16(out, t.tag);
    u16(out, t.type);
    u32(out, 1);
    if (t.type == 5) {
      u32(out, valuesAt + quint32(values.size()));
      u32(values, t.a);
      u32(values, t.b);
    } else {
      // A SHORT fills the first two bytes of the four-byte value field in either byte order, so
      // the padding comes after it.
      u16(out, t.a);
      u16(out, 0);
    }
  }
  u32(out, 0); // no next directory
  return out + values;
}

// A camera's EXIF segment, put right after the JFIF segment (or first).
inline QByteArray withExif(const QByteArray &jpeg, const QByteArray &tiffBlock) {
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiffBlock;
  // The length covers its own two bytes and the payload, not the marker. The offsets inside the
  // TIFF block count from that block's start, so they hold wherever the segment is put.
  const int length = int(payload.size()) + 2;
  QByteArray segment;
  segment.append(char(0xFF)).append(char(0xE1)).append(char(length >> 8)).append(char(length & 0xFF));
  int at = 2;
  if (uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0)
    at = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
  return jpeg.left(at) + segment + payload + jpeg.mid(at);
}

// A unit or orientation of 0 leaves that tag out. The tags are pushed in ascending order, as a
// TIFF directory requires.
inline QByteArray exifResolution(bool bigEndian, quint32 xn, quint32 xd, quint32 yn, quint32 yd, int unit,
                                 int orientation = 0) {
  std::vector<Tag> tags;
  if (orientation)
    tags.push_back({0x0112, 3, quint32(orientation)});
  tags.push_back({0x011A, 5, xn, xd});
  tags.push_back({0x011B, 5, yn, yd});
  if (unit)
    tags.push_back({0x0128, 3, quint32(unit)});
  return tiff(bigEndian, tags);
}

inline QByteArray withoutPhys(const QByteArray &png) {
  QByteArray out = png.left(8);
  // After the 8-byte signature, each chunk is length, type, data and checksum, 12 bytes more than
  // its data. Kept chunks are copied whole, so their checksums still match.
  for (qsizetype at = 8; at + 12 <= png.size();) {
    const qsizetype length =
        qsizetype(uchar(png[at])) << 24 | uchar(png[at + 1]) << 16 | uchar(png[at + 2]) << 8 | uchar(png[at + 3]);
    if (png.mid(at + 4, 4) != "pHYs")
      out += png.mid(at, 12 + length);
    at += 12 + length;
  }
  return out;
}

// The BMP header's pixels per metre, at bytes 38 and 42.
inline QByteArray withBmpDensity(QByteArray bmp, qint32 x, qint32 y) {
  // BMP stores its numbers low byte first.
  for (int i = 0; i < 4; ++i) {
    bmp[38 + i] = char((x >> (8 * i)) & 0xFF);
    bmp[42 + i] = char((y >> (8 * i)) & 0xFF);
  }
  return bmp;
}

// Rounds away what the metric units lose: 118 dots per cm is 299.72 dpi, told as 300. No stored
// resolution stays none, distinct from a zero size.
inline std::optional<QSize> roundedDpi(const QByteArray &bytes) {
  QByteArray copy = bytes;
  QBuffer b(&copy);
  b.open(QIODevice::ReadOnly);
  const std::optional<QSizeF> dpi = captfiles::storedDpi(b);
  if (!dpi)
    return std::nullopt;
  return QSize(int(std::lround(dpi->width())), int(std::lround(dpi->height())));
}

struct Case {
  const char *name; // its extension is the format
  QByteArray bytes;
  std::optional<QSize> dpi; // none: the file records no resolution
  // The expected dpi stays in stored order, width first, even when this is set.
  bool turned = false;      // its EXIF orientation turns it a quarter
};

inline std::vector<Case> cases() {
  const QByteArray jpeg = encoded("JPEG", 300);
  // Unit 0 makes the JFIF densities a mere aspect ratio, so in the cases built on it only the EXIF
  // block can give a resolution.
  const QByteArray noUnit = withJfif(jpeg, 0, 1, 1);
  return {
      {"jfif-inch.jpg", jpeg, QSize(300, 300)},
      {"jfif-cm.jpg", withJfif(jpeg, 2, 118, 59), QSize(300, 150)},
      {"jfif-no-unit.jpg", noUnit, std::nullopt},
      {"camera.jpg", withExif(noUnit, exifResolution(false, 300, 1, 300, 1, 2)), QSize(300, 300)},
      {"exif-only.jpg", withExif(withoutJfif(jpeg), exifResolution(true, 480, 2, 180, 1, 0)), QSize(240, 180)},
      {"exif-cm.jpg", withExif(noUnit, exifResolution(false, 11811, 100, 11811, 100, 3)), QSize(300, 300)},
      {"exif-no-unit.jpg", withExif(noUnit, exifResolution(true, 300, 1, 300, 1, 1)), std::nullopt},
      {"jfif-first.jpg", withExif(withJfif(jpeg, 1, 150, 150), exifResolution(false, 300, 1, 300, 1, 2)),
       QSize(150, 150)},
      {"turned.jpg", withExif(noUnit, exifResolution(false, 300, 1, 150, 1, 2, 6)), QSize(300, 150), true},
      {"phys.png", encoded("PNG", 200), QSize(200, 200)},
      {"no-phys.png", withoutPhys(encoded("PNG", 200)), std::nullopt},
      {"density.bmp", encoded("BMP", 150), QSize(150, 150)},
      {"no-density.bmp", withBmpDensity(encoded("BMP", 150), 0, 0), std::nullopt},
      {"tags.tif", exifResolution(true, 600, 1, 300, 1, 2), QSize(600, 300)},
  };
}

} // namespace resolutioncases
