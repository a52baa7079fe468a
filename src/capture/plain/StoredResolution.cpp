/*
 * Finds the resolution by walking a file's header structures, without decoding pixels. storedDpi
 * chooses a parser from the first eight bytes, and the parsers read through a Source, which turns
 * an offset or length beyond the end into a failed read. tiffDpi serves both TIFF files and the
 * EXIF block of a JPEG, where offsets count from the block's start. Values per centimetre or metre
 * are converted to inches before valid checks the pair.
 */
#include "capture/plain/StoredResolution.h"

#include "util/plain/FnctsImage.h"
#include "util/plain/FnctsPlain.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdint>

namespace captfiles {
namespace {

// Reads of exact lengths at given offsets, never beyond the device's end.
class Source {
public:
  // Only a reference is kept, so the device must outlive this object. The size is taken once,
  // here.
  explicit Source(QIODevice &device) : device_(device), size_(device.size()) {}
  qint64 size() const { return size_; }
  bool read(qint64 offset, qint64 length, QByteArray &out) const {
    // The order matters: once offset is known to be within size_, the subtraction cannot go
    // negative, and no sum of offset and length can overflow.
    if (offset < 0 || length < 0 || offset > size_ || length > size_ - offset)
      return false;
    if (!device_.seek(offset))
      return false;
    out = device_.read(length);
    return out.size() == length;
  }

private:
  QIODevice &device_;
  qint64 size_;
};

// The bytes pass through uint8_t because char may be signed, and 0xFF would otherwise spread its
// sign over the higher bits. The caller must have at + 3 within the array. Bytes 00 00 01 2C give
// 300.
uint32_t be32(const QByteArray &b, int at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint8_t(b[at + 3]);
}
uint16_t be16(const QByteArray &b, int at) {
  return uint16_t(uint8_t(b[at]) << 8 | uint8_t(b[at + 1]));
}
uint32_t le32(const QByteArray &b, int at) {
  return uint32_t(uint8_t(b[at + 3])) << 24 | uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 1])) << 8 |
         uint8_t(b[at]);
}

// Both axes are required: a parser leaves a missing or unreadable one at 0, which refuses the
// pair.
std::optional<QSizeF> valid(double h, double v) {
  if (!std::isfinite(h) || !std::isfinite(v) || h <= 0 || v <= 0)
    return std::nullopt;
  return QSizeF(h, v);
}

// ------------------------------------------------------------------ TIFF --
// The first image directory of a TIFF structure (a TIFF file, or the block
// inside JPEG's EXIF segment).

std::optional<QSizeF> tiffDpi(const Source &src) {
  QByteArray head;
  if (!src.read(0, 8, head))
    return std::nullopt;
  bool big;
  if (head.startsWith("II"))
    big = false;
  else if (head.startsWith("MM"))
    big = true;
  else
    return std::nullopt;
  auto u16 = [big](const QByteArray &b, int at) {
    return big ? be16(b, at) : uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
  };
  auto u32 = [big](const QByteArray &b, int at) { return big ? be32(b, at) : le32(b, at); };
  // Also confirms the byte order, as 42 read the wrong way round would be 10752.
  if (u16(head, 2) != 42)
    return std::nullopt;
  // Held in 64 bits, so a large unsigned offset stays positive and the additions below cannot
  // overflow.
  const qint64 ifd = u32(head, 4);
  QByteArray countBytes;
  if (!src.read(ifd, 2, countBytes))
    return std::nullopt;
  const int count = u16(countBytes, 0);
  QByteArray entries;
  // The count has 16 bits, so a damaged one asks for at most 65535 x 12 = 786420 bytes.
  if (!src.read(ifd + 2, qint64(count) * 12, entries))
    return std::nullopt;
  // An entry is 12 bytes: tag, type at 2, count at 4, value at 8. A rational takes 8 bytes and
  // does not fit there, so the field holds its offset. 3000000 over 10000 gives 300; 0 stands for
  // unusable.
  auto rational = [&](int entry) -> double {
    const int at = entry * 12;
    if (u16(entries, at + 2) != 5 || u32(entries, at + 4) < 1) // RATIONAL
      return 0;
    QByteArray value;
    if (!src.read(u32(entries, at + 8), 8, value))
      return 0;
    const uint32_t num = u32(value, 0), den = u32(value, 4);
    return den == 0 ? 0 : double(num) / den;
  };
  double x = 0, y = 0;
  int unit = 2; // inch, when the tag is absent
  for (int i = 0; i < count; ++i) {
    const uint16_t tag = u16(entries, i * 12);
    if (tag == 0x011A)
      x = rational(i);
    else if (tag == 0x011B)
      y = rational(i);
    else if (tag == 0x0128 && u16(entries, i * 12 + 2) == 3) // SHORT
      unit = u16(entries, i * 12 + 8);
  }
  // The unit is applied after the loop, so the result does not depend on the order of the entries.
  if (unit == 2)
    return valid(x, y);
  if (unit == 3)
    return valid(Fncts::DpiFromDpcm(x), Fncts::DpiFromDpcm(y));
  return std::nullopt; // no unit: an aspect ratio only
}

// ------------------------------------------------------------------ JPEG --

std::optional<QSizeF> jpegDpi(const Source &src) {
  // Both are gathered up to the picture data, so JFIF wins even when EXIF comes first.
  std::optional<QSizeF> jfif, exif;
  bool exifSeen = false;
  // Skips the two-byte start marker that storedDpi has matched.
  qint64 at = 2;
  // The segments before the picture data; a file has a few dozen at most.
  for (int segment = 0; segment < 4096; ++segment) {
    QByteArray marker;
    if (!src.read(at, 2, marker) || uint8_t(marker[0]) != 0xFF)
      break;
    const uint8_t code = uint8_t(marker[1]);
    if (code == 0xFF) { // fill byte
      at += 1;
      continue;
    }
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) { // no length
      at += 2;
      continue;
    }
    if (code == 0xDA || code == 0xD9) // picture data or end
      break;
    QByteArray lengthBytes;
    if (!src.read(at + 2, 2, lengthBytes))
      break;
    const int length = be16(lengthBytes, 0);
    // The length counts its own two bytes, so less is damage. The check also keeps payloadLength
    // from going negative and makes each segment move the position forward.
    if (length < 2)
      break;
    const qint64 payload = at + 4;
    const int payloadLength = length - 2;
    // The unit is at 7 and the densities at 8 and 10, hence 12 bytes. With unit 0 jfif stays empty
    // and EXIF can still answer.
    if (code == 0xE0 && !jfif && payloadLength >= 12) {
      QByteArray p;
      if (src.read(payload, 12, p) && p.startsWith(QByteArray("JFIF\0", 5))) {
        const int unit = uint8_t(p[7]);
        const double x = be16(p, 8), y = be16(p, 10);
        if (unit == 1)
          jfif = valid(x, y);
        else if (unit == 2)
          jfif = valid(Fncts::DpiFromDpcm(x), Fncts::DpiFromDpcm(y));
      }
    } else if (code == 0xE1 && !exifSeen && payloadLength >= 6 + 8) {
      QByteArray p;
      if (src.read(payload, payloadLength, p) && p.startsWith(QByteArray("Exif\0\0", 6))) {
        // Set only for a real EXIF block, so another kind of 0xE1 segment before it does not end
        // the search.
        exifSeen = true;
        // The identifier is cut off because TIFF offsets count from the byte after it. The buffer
        // points at this array, which must live until tiffDpi returns.
        QByteArray tiff = p.mid(6);
        QBuffer block(&tiff);
        if (block.open(QIODevice::ReadOnly))
          exif = tiffDpi(Source(block));
      }
    }
    at = payload + payloadLength;
  }
  return jfif ? jfif : exif;
}

// ------------------------------------------------------------------- PNG --

std::optional<QSizeF> pngDpi(const Source &src) {
  qint64 at = 8;
  for (int chunk = 0; chunk < 100000; ++chunk) {
    QByteArray head;
    if (!src.read(at, 8, head))
      break;
    const qint64 length = be32(head, 0);
    const QByteArray type = head.mid(4, 4);
    if (type == "IDAT" || type == "IEND")
      break; // pHYs comes before the picture data
    if (type == "pHYs" && length == 9) {
      QByteArray p;
      if (!src.read(at + 8, 9, p) || uint8_t(p[8]) != 1) // 1: metres
        break;
      return valid(Fncts::DpiFromDpm(be32(p, 0)), Fncts::DpiFromDpm(be32(p, 4)));
    }
    // Length, type and checksum take 4 bytes each around the data, so even an empty chunk advances
    // by 12.
    at += 12 + length;
  }
  return std::nullopt;
}

// ------------------------------------------------------------------- BMP --

std::optional<QSizeF> bmpDpi(const Source &src) {
  QByteArray h;
  // Skips the 14-byte file header; 32 bytes reach just past the two resolution fields at 24 and
  // 28. These are signed, and valid refuses negative ones.
  if (!src.read(14, 32, h) || le32(h, 0) < 40) // the core header has no resolution
    return std::nullopt;
  const auto x = int32_t(le32(h, 24)), y = int32_t(le32(h, 28));
  return valid(Fncts::DpiFromDpm(x), Fncts::DpiFromDpm(y));
}

} // namespace

// Goes by content, not by file name. The device must be open for reading, and its position is left
// where the last read ended.
std::optional<QSizeF> storedDpi(QIODevice &device) {
  const Source src(device);
  QByteArray magic;
  if (!src.read(0, 8, magic))
    return std::nullopt;
  if (uint8_t(magic[0]) == 0xFF && uint8_t(magic[1]) == 0xD8)
    return jpegDpi(src);
  if (magic == QByteArray("\x89PNG\r\n\x1a\n", 8))
    return pngDpi(src);
  if (magic.startsWith("BM"))
    return bmpDpi(src);
  if (magic.startsWith(QByteArray("II*\0", 4)) || magic.startsWith(QByteArray("MM\0*", 4)))
    return tiffDpi(src);
  return std::nullopt;
}

std::optional<QSizeF> storedDpi(const QString &file) {
  QFile f(file);
  if (!Fncts::OpenPlainFile(f)) // a device or a pipe has no header to read
    return std::nullopt;
  return storedDpi(f);
}

} // namespace captfiles
