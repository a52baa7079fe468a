#pragma once

#include "gallery/generator/TextWriter.h"
#include "util/plain/PictureLimits.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The picture writer: fitting a picture into a box at a density, encoding,
// writing or keeping a picture file; and the reader of source pictures.
// Any thread.
namespace gen {

class FolderNames;

// The pixel size and resolution (dpi) of a written picture.
struct Fit {
  int width = 0, height = 0, dpi = 72;
};

// Factor 0: the picture's own size and the mean of its resolutions
// (`ownDpi`). Factor f >= 1: the box (maxW x maxH page pixels) times f; the
// picture is scaled by the smallest of 1, box/width and box/height, never
// enlarged and never past the box; dpi 72 x f.
Fit FitBox(int width, int height, int maxW, int maxH, int factor, int ownDpi = 72);
// A picture's resolution as a whole dpi: the mean of both, a half upwards.
int OwnDpi(const QImage &picture);
// The size in page pixels: pixels divided by the factor, rounded down (the
// pixels themselves for factor 0).
QSize PageSize(const Fit &fit, int factor);
// ` width="W" height="H` (no closing double quote; the page supplies it).
QString AttrText(const QSize &pageSize);

enum class PicFormat { None, Png, Jpeg, Bmp, Tiff, Gif };
// By the name's extension, letter case ignored: .png .jpg .bmp .tiff .gif;
// anything else gives None.
PicFormat FormatFromName(const QString &name);
// The bytes of the picture in the format: JPEG at quality 100, PNG at Qt's
// default compression, TIFF and BMP plain; transparent pixels are laid on
// white for JPEG and BMP. Empty for GIF (Qt writes none) and on failure.
// The one encoding of saving and comparing.
QByteArray EncodePicture(const QImage &picture, PicFormat format);
// The picture scaled to the fit (smooth), its resolution set to the fit's.
QImage ScaleToFit(const QImage &picture, const Fit &fit);

// What a picture write did, with the page size and the attribute text
// (empty, and size 0 x 0, when it failed).
struct PictureResult {
  WriteOutcome outcome = WriteOutcome::Failed;
  QSize pageSize;
  QString attr;
  bool ok() const { return outcome != WriteOutcome::Failed; }
};

// Writes already encoded bytes as the file `name` of `folder`. An existing
// file (of this name, or of a name that differs in letter case only as
// `names` recorded it) makes the call fail unless `update`; in update mode
// a file holding the same bytes is kept (its name given the requested
// letter case) and any other is replaced, the new file being written before
// the old one goes. A failed write gives the system's error number in
// `systemError` (when given; 0 when there is none).
WriteOutcome WriteOrKeep(const QByteArray &bytes, const QString &folder, const QString &name, bool update,
                         const FolderNames *names, int *systemError = nullptr);

// Keeps the file `name` of `folder` (or its other letter case, given the
// requested one) when it holds exactly `size` bytes whose SHA-256 is
// `sha256`: Kept; anything else touches nothing and gives Failed.
WriteOutcome KeepIfHolds(const QString &folder, const QString &name, qint64 size, const QByteArray &sha256,
                         const FolderNames *names);
// The test of KeepIfHolds alone, touching nothing: the name of the entry
// that holds those bytes (`name` or its other letter case), else empty.
QString HoldsBytes(const QString &folder, const QString &name, qint64 size, const QByteArray &sha256,
                   const FolderNames *names);

// The whole writer on a picture already in memory (the navigation pictures,
// the models): fit, scale, encode in the format of the name, write or keep.
PictureResult SauvImg(const QImage &picture, int maxW, int maxH, int factor, const QString &folder, const QString &name,
                      bool update, const FolderNames *names = nullptr, int *systemError = nullptr);

// A source picture read for a run. `size` is the picture's size as shown
// (orientation applied) at full resolution; `image` is the decoded picture,
// oriented, possibly smaller than `size` (a JPEG is decoded at the smallest
// DCT scale that still gives at least `needW` x `needH`). Null image for a
// missing, linked or unreadable file, and for one whose header claims more
// than the picture-size limit (Fncts::PictureSizeAllowed; `byteLimit`, the
// machine's Fncts::PictureByteLimit unless the caller gives its own).
struct SourcePicture {
  QImage image;
  QSize size;
  int dpi = 72;
};
// What a source's header says, without decoding it.
struct SourceHeader {
  QSize raw;               // as stored
  QSize shown;             // orientation applied; invalid when unreadable or past the limit
  bool jpeg = false;       // decodes at a DCT scale
  bool turned = false;     // the orientation makes a second copy while reading
  int pixelBytes = 4;      // of the decoded picture, as the header tells (Fncts::PicturePixelBytes)
  qint64 decoderBytes = 0; // held by the decoder beside the picture while decoding (Fncts::PictureDecoderBytes)
};
SourceHeader ReadHeader(const QString &path, qint64 byteLimit = Fncts::PictureByteLimit());
// The size the source decodes at (in its stored orientation) to give at
// least needW x needH as shown: a JPEG at the smallest DCT scale (1/8, 1/4,
// 1/2) that still does, anything else at its own size.
QSize DecodeSize(const SourceHeader &header, int needW, int needH);
// The size of the source as shown, without decoding it (invalid when it
// cannot be read or is past the limit).
QSize SourceSize(const QString &path);
SourcePicture ReadSource(const QString &path, int needW, int needH, qint64 byteLimit = Fncts::PictureByteLimit());
// The same with the header the caller has already read (a run's plan).
SourcePicture ReadSource(const QString &path, const SourceHeader &header, int needW, int needH);

} // namespace gen
