#pragma once

#include <QByteArray>
#include <QImage>

// Small pictures and their doctored forms, for the seeds of the targets that
// read pictures: each made in code, a few hundred bytes at most.
namespace qvfuzz {

// The picture in the format Qt names ("PNG", "JPEG", "BMP"...).
QByteArray encoded(const QImage &picture, const char *format);
// A w x h picture of one colour with a red corner, at `dpi` when given.
QImage field(int w, int h, QImage::Format format = QImage::Format_RGB32, int dpi = 0);
// The size in a JPEG's frame header replaced: as small a file, claiming w x h.
QByteArray withClaimedSize(QByteArray jpeg, int w, int h);
// The size in a PNG's IHDR replaced (its check sum left as it was: libpng
// reads the header all the same and warns).
QByteArray withPngSize(QByteArray png, quint32 w, quint32 h);
// The JPEG with a camera's EXIF block after its JFIF segment: the
// orientation, a resolution of 300 x 150 per inch.
QByteArray withExif(const QByteArray &jpeg, int orientation);
// A one-pixel GIF with a two-colour table, claiming a screen of w x h and a
// frame of fw x fh.
QByteArray gif(int w, int h, int fw, int fh);
// The BMP stored top down: its header's height made negative.
QByteArray topDown(QByteArray bmp);

} // namespace qvfuzz
