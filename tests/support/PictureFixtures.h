#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

// Small doctored picture files the tests of several readers share.
namespace testsupport {

// A GIF whose logical screen is 3000 x 2000 and whose one frame is 1 x 1:
// 35 bytes that decode to a 3000 x 2000 picture.
inline QByteArray wideScreenGif() {
  return QByteArray("GIF89a\xb8\x0b\xd0\x07\x80\0\0\xff\xff\xff\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;", 35);
}

// 35 bytes that open as a PNG and go on as a GIF's screen and frame: a
// reader chosen by a .gif name would decode a 2586 x 10 picture; read as
// what it holds, it is a broken PNG.
inline QByteArray pngSignatureThenGif() {
  return QByteArray("\x89PNG\r\n\x1a\n\x0a\0\x80\0\0\xff\xff\xff\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;", 35);
}

// A BMP of w x h stored top down: its header's height is negative.
inline QByteArray topDownBmp(int w, int h) {
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "BMP");
  if (bytes.size() >= 26)
    qToLittleEndian<qint32>(-h, bytes.data() + 22); // the height, 32 bits
  return bytes;
}

// PNGs of 40 x 30 whose decoded size a byte limit must count: 16 bits a
// channel decode to 8 bytes a pixel, 8 bits to 4.
struct DecodedPng {
  const char *name;
  QImage::Format format;
  qint64 decodedBytes;
};
inline constexpr DecodedPng kDecodedPngs[] = {{"deep.png", QImage::Format_RGBA64, 40 * 30 * 8},
                                              {"plain.png", QImage::Format_ARGB32, 40 * 30 * 4}};

} // namespace testsupport
