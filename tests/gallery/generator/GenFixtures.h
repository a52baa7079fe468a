#pragma once

#include "gallery/generator/RunSnapshot.h"
#include "gallery/list/PictureList.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>

// Small real pictures for the generator's tests.
namespace genfix {

// A JPEG of w x h: a grey field with a red block in the stored top-left
// corner, so that an orientation can be seen after decoding. Baseline or
// progressive; stored in colour (Qt samples it at half) or, for
// Format_Grayscale8, as one component.
inline QByteArray jpeg(int w, int h, int quality = 90, bool progressive = false,
                       QImage::Format form = QImage::Format_RGB32) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(120, 140, 160));
  QPainter p(&img);
  p.fillRect(0, 0, std::max(1, w / 4), std::max(1, h / 4), Qt::red);
  p.end();
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  QImageWriter writer(&b, "jpeg");
  writer.setQuality(quality);
  writer.setProgressiveScanWrite(progressive);
  writer.write(img.convertToFormat(form));
  return bytes;
}

// The JPEG with an EXIF block holding only the orientation tag (1..8),
// placed after the JFIF header.
inline QByteArray withOrientation(const QByteArray &jpegBytes, int orientation) {
  QByteArray tiff;
  auto u16 = [&](int v) { tiff.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
  auto u32 = [&](int v) { u16(v & 0xffff), u16((v >> 16) & 0xffff); };
  tiff.append("II*", 3).append('\0');
  u32(8);
  u16(1);      // one entry
  u16(0x0112); // orientation
  u16(3);      // SHORT
  u32(1);      // count
  u16(orientation);
  u16(0);
  u32(0); // no next IFD
  QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray seg;
  seg.append(char(0xff)).append(char(0xe1));
  const int len = int(payload.size()) + 2;
  seg.append(char(len >> 8)).append(char(len & 0xff));
  seg += payload;
  int at = 2;
  if (uchar(jpegBytes[2]) == 0xff && uchar(jpegBytes[3]) == 0xe0)
    at = 4 + ((uchar(jpegBytes[4]) << 8) | uchar(jpegBytes[5]));
  return jpegBytes.left(at) + seg + jpegBytes.mid(at);
}

// The JPEG with the size in its frame header replaced: the file stays as
// small as it was while claiming a picture of w x h.
inline QByteArray withClaimedSize(QByteArray jpegBytes, int w, int h) {
  for (int i = 2; i + 8 < jpegBytes.size(); ++i) {
    const uchar m = uchar(jpegBytes[i + 1]);
    if (uchar(jpegBytes[i]) == 0xff && (m == 0xc0 || m == 0xc2)) {
      jpegBytes[i + 5] = char(h >> 8), jpegBytes[i + 6] = char(h & 0xff);
      jpegBytes[i + 7] = char(w >> 8), jpegBytes[i + 8] = char(w & 0xff);
      break;
    }
  }
  return jpegBytes;
}

// The JPEG with the sampling factors of its components in its frame header
// replaced, one byte each (horizontal factor times 16 plus vertical, 0x22
// for a component sampled in full beside two at half): the header then
// tells of another storage of the same picture (its scans no longer match).
inline QByteArray withSampling(QByteArray jpegBytes, const QByteArray &factors) {
  for (int i = 2; i + 9 < jpegBytes.size(); ++i) {
    const uchar m = uchar(jpegBytes[i + 1]);
    if (uchar(jpegBytes[i]) == 0xff && (m == 0xc0 || m == 0xc2)) {
      for (int c = 0; c < factors.size() && c < uchar(jpegBytes[i + 9]) && i + 11 + 3 * c < jpegBytes.size(); ++c)
        jpegBytes[i + 11 + 3 * c] = factors[c];
      break;
    }
  }
  return jpegBytes;
}

// A gallery folder with its five sub-folders, as the sub-folder stage
// leaves it before a run.
inline void makeGalleryFolders(const QString &dest) {
  for (const char *sub : {"anx", "pages", "thumbs", "picts", "orgs"})
    QDir().mkpath(dest + u'/' + QLatin1String(sub));
}

inline bool writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The pictures of a list in its display order, as a run's snapshot holds
// them.
inline QList<gen::RunPicture> picturesOf(const GalrList::PictureList &list) {
  QList<gen::RunPicture> pictures;
  for (const GalrList::Row &r : list.rows()) {
    gen::RunPicture p;
    p.number = r.number;
    p.path = list.TabEltImg()[r.number - 1];
    p.purgedName = list.TabNomPurg()[r.number - 1];
    p.name = r.name;
    p.ext = r.ext;
    p.date = r.modified;
    pictures << p;
  }
  return pictures;
}

} // namespace genfix
