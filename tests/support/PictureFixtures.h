#pragma once

#include <QByteArray>

// Small doctored picture files the tests of several readers share.
namespace testsupport {

// A GIF whose logical screen is 3000 x 2000 and whose one frame is 1 x 1:
// 35 bytes that decode to a 3000 x 2000 picture.
inline QByteArray wideScreenGif() {
  return QByteArray("GIF89a\xb8\x0b\xd0\x07\x80\0\0\xff\xff\xff\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;", 35);
}

} // namespace testsupport
