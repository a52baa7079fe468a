/*
 * Fits, encodes and stores pictures, and reads source pictures at no more than the resolution
 * needed. A source passes through ReadHeader, which learns its sizes without decoding, and
 * ReadSource, which uses that header to choose the decoding size. FitBox and ScaleToFit then give
 * the output size, EncodePicture the bytes and WriteOrKeep the file; SauvImg runs these last steps
 * for a picture already in memory. HoldsBytes and KeepIfHolds recognise an earlier file by size
 * and hash, with no encoding at all. The functions share no state: Fit and SourceHeader carry the
 * results from step to step.
 */
#include "gallery/generator/PictureWriter.h"

#include "gallery/generator/FolderNames.h"
#include "gallery/generator/RunCache.h"
#include "util/plain/AtomicWrite.h"
#include "util/plain/FnctsImage.h"
#include "util/plain/FnctsPlain.h"
#include "util/plain/PictureLimits.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace gen {

namespace {

// QImage stores its resolution as whole dots per metre, so the converted value is rounded to the
// nearest instead of being cut.
int dpmFromDpi(int dpi) {
  return static_cast<int>(std::lround(Fncts::DpmFromDpi(dpi)));
}

// The Rotate90 flag is part of each orientation that exchanges width and height, 270 degrees and
// the two mirrored quarter turns included, so one bit test covers them.
bool rotatesQuarter(QImageIOHandler::Transformations t) {
  return t & QImageIOHandler::TransformationRotate90;
}

} // namespace

// Each axis is rounded to a whole dpi before the mean is taken: 72 and 73 give 72.5, and
// floor(72.5 + 0.5) gives 73.
int OwnDpi(const QImage &picture) {
  const double x = Fncts::DpiFromDpm(picture.dotsPerMeterX()), y = Fncts::DpiFromDpm(picture.dotsPerMeterY());
  const double mean = (std::lround(x) + std::lround(y)) / 2.0;
  return static_cast<int>(std::floor(mean + 0.5));
}

Fit FitBox(int width, int height, int maxW, int maxH, int factor, int ownDpi) {
  // Without a factor there is no box: maxW and maxH are not looked at, and this is the one branch
  // where ownDpi counts.
  if (factor <= 0)
    return {width, height, ownDpi};
  // The products are 64-bit because a large box times the factor could overflow an int.
  const int64_t bw = int64_t(maxW) * factor, bh = int64_t(maxH) * factor;
  // Starting from 1 is what prevents enlarging. A 4000 x 3000 picture in an 800 x 800 box at
  // factor 2 has limits of 1600, ratios 0.4 and 0.533, and so becomes 1600 x 1200 at 144 dpi.
  double ratio = 1.0;
  if (width > 0)
    ratio = std::min(ratio, double(bw) / width);
  if (height > 0)
    ratio = std::min(ratio, double(bh) / height);
  const int64_t w = std::min<int64_t>(bw, std::llround(width * ratio));
  const int64_t h = std::min<int64_t>(bh, std::llround(height * ratio));
  // A side is never less than 1 pixel: 5000 x 2 in a 500 x 500 box at factor 1 has ratio 0.1, and
  // the height 0.2 rounds to 0 before it is raised to 1.
  return {int(std::max<int64_t>(w, 1)), int(std::max<int64_t>(h, 1)), 72 * factor};
}

QSize PageSize(const Fit &fit, int factor) {
  // Factor 0 keeps the pixels; it never divides.
  const int f = factor > 0 ? factor : 1;
  // Integer division: 1601 pixels at factor 2 give 800, and a side of 1 pixel gives 0.
  return {fit.width / f, fit.height / f};
}

QString AttrText(const QSize &s) {
  return QStringLiteral(" width=\"%1\" height=\"%2").arg(s.width()).arg(s.height());
}

PicFormat FormatFromName(const QString &name) {
  const QString ext = Fncts::Extension_f(name, false).toLower();
  if (ext == u".png")
    return PicFormat::Png;
  if (ext == u".jpg")
    return PicFormat::Jpeg;
  if (ext == u".bmp")
    return PicFormat::Bmp;
  if (ext == u".tiff")
    return PicFormat::Tiff;
  if (ext == u".gif")
    return PicFormat::Gif;
  return PicFormat::None;
}

// WriteOrKeep compares these bytes with the file on disk, so a change of quality or flattening
// here makes files of earlier runs count as different.
QByteArray EncodePicture(const QImage &picture, PicFormat format) {
  const char *fmt = nullptr;
  switch (format) {
  case PicFormat::Png:
    fmt = "png";
    break;
  case PicFormat::Jpeg:
    fmt = "jpeg";
    break;
  case PicFormat::Bmp:
    fmt = "bmp";
    break;
  case PicFormat::Tiff:
    fmt = "tiff";
    break;
  default:
    return {}; // GIF cannot be written by Qt; None is no format
  }
  if (picture.isNull())
    return {};
  QImage img = picture;
  if ((format == PicFormat::Jpeg || format == PicFormat::Bmp) && img.hasAlphaChannel()) {
    QImage flat(img.size(), QImage::Format_RGB32);
    // A new QImage starts with a default resolution, so the picture's own is copied or it would be
    // lost with the flattening.
    flat.setDotsPerMeterX(img.dotsPerMeterX());
    flat.setDotsPerMeterY(img.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, img);
    p.end();
    img = flat;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, fmt);
  if (format == PicFormat::Jpeg)
    writer.setQuality(100);
  // Whatever the buffer already holds is dropped; an empty result is the sign of failure, and
  // WriteOrKeep refuses it.
  if (!writer.write(img))
    return {};
  return bytes;
}

QImage ScaleToFit(const QImage &picture, const Fit &fit) {
  // The fit already carries the proportions, hence the ignored aspect ratio. At equal size the
  // pixels are shared, not resampled, and Qt's copy-on-write keeps the caller's picture unchanged
  // when the resolution is set.
  QImage out = (picture.width() == fit.width && picture.height() == fit.height)
                   ? picture
                   : picture.scaled(fit.width, fit.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  out.setDotsPerMeterX(dpmFromDpi(fit.dpi));
  out.setDotsPerMeterY(dpmFromDpi(fit.dpi));
  return out;
}

namespace {

// The name of the existing entry for `name`: itself, or the name it had in
// another letter case when the run started; empty when there is none.
QString existingName(const QDir &dir, const QString &folder, const QString &name, const FolderNames *names) {
  // exists() follows links and is false for a broken one; isSymLink() makes such a link count as
  // an occupied name.
  const QFileInfo exact(dir.filePath(name));
  if (exact.exists() || exact.isSymLink())
    return name;
  if (names) {
    const QString listed = names->caseVariant(folder, name);
    const QFileInfo other(dir.filePath(listed));
    // The listed name may have gone since it was recorded, so the disk is asked again. An empty
    // one must be excluded, as its path would be the folder itself.
    if (!listed.isEmpty() && (other.exists() || other.isSymLink()))
      return listed;
  }
  return {};
}

} // namespace

QString HoldsBytes(const QString &folder, const QString &name, qint64 size, const QByteArray &sha256,
                   const FolderNames *names) {
  const QDir dir(folder);
  const QString existing = existingName(dir, folder, name, names);
  if (existing.isEmpty())
    return {};
  const QFileInfo info(dir.filePath(existing));
  // The cheap tests come first, so that a file of another size is never read.
  if (!info.isFile() || info.isSymLink() || info.size() != size)
    return {};
  QFile f(info.filePath());
  if (!Fncts::OpenPlainFile(f))
    return {};
  const QByteArray bytes = f.readAll();
  // The size is tested again on what was really read, since the file may have changed or the
  // reading stopped early.
  if (bytes.size() != size || Sha256(bytes) != sha256)
    return {};
  return existing;
}

WriteOutcome KeepIfHolds(const QString &folder, const QString &name, qint64 size, const QByteArray &sha256,
                         const FolderNames *names) {
  const QString existing = HoldsBytes(folder, name, size, sha256, names);
  if (existing.isEmpty())
    return WriteOutcome::Failed;
  // The letter case is changed only after the content has been verified; a file holding anything
  // else keeps its name.
  if (existing != name && !RenameCaseOnly(folder, existing, name))
    return WriteOutcome::Failed;
  return WriteOutcome::Kept;
}

WriteOutcome WriteOrKeep(const QByteArray &bytes, const QString &folder, const QString &name, bool update,
                         const FolderNames *names, int *systemError) {
  if (systemError)
    *systemError = 0;
  // A failed encoding arrives here as empty bytes and stops before the disk is touched.
  if (bytes.isEmpty() || name.isEmpty())
    return WriteOutcome::Failed;
  const QDir dir(folder);
  const QString target = dir.filePath(name);
  const QString existing = existingName(dir, folder, name, names);
  if (existing.isEmpty())
    return Fncts::WriteFileAtomic(target, bytes, nullptr, systemError) ? WriteOutcome::Written : WriteOutcome::Failed;
  if (!update)
    return WriteOutcome::Failed;

  const QString existingPath = dir.filePath(existing);
  const QFileInfo info(existingPath);
  if (info.isFile() && !info.isSymLink() && info.size() == bytes.size()) {
    QFile f(existingPath);
    if (Fncts::OpenPlainFile(f) && f.readAll() == bytes) {
      f.close();
      if (existing != name && !RenameCaseOnly(folder, existing, name))
        return WriteOutcome::Failed;
      return WriteOutcome::Kept;
    }
  }
  // Replaced: the new file is written first; the old entry (the other
  // letter case) goes only afterwards. A link to a file is replaced by the
  // writer itself; a folder or a link to one, which it refuses, goes first.
  if (existing == name && info.isDir()) {
    // A true result from RemoveFileOrFolder is the failure.
    if (Fncts::RemoveFileOrFolder(existingPath, false))
      return WriteOutcome::Failed;
  }
  if (!Fncts::WriteFileAtomic(target, bytes, nullptr, systemError))
    return WriteOutcome::Failed;
  // The two names differ only when nothing answered to the exact name, so the old path is a
  // separate entry from the file just written.
  if (existing != name && Fncts::RemoveFileOrFolder(existingPath, false))
    return WriteOutcome::Failed;
  return WriteOutcome::Written;
}

PictureResult SauvImg(const QImage &picture, int maxW, int maxH, int factor, const QString &folder, const QString &name,
                      bool update, const FolderNames *names, int *systemError) {
  if (systemError)
    *systemError = 0;
  PictureResult r;
  if (picture.isNull())
    return r;
  const PicFormat format = FormatFromName(name);
  if (format == PicFormat::None || format == PicFormat::Gif)
    return r;
  const Fit fit = FitBox(picture.width(), picture.height(), maxW, maxH, factor, OwnDpi(picture));
  // With factor 0 the picture keeps both its own resolutions; ScaleToFit would set each of them to
  // their mean.
  const QImage out = factor <= 0 ? picture : ScaleToFit(picture, fit);
  r.outcome = WriteOrKeep(EncodePicture(out, format), folder, name, update, names, systemError);
  if (r.ok()) {
    r.pageSize = PageSize(fit, factor);
    r.attr = AttrText(r.pageSize);
  }
  return r;
}

namespace {

bool readable(const QString &path) {
  const QFileInfo info(path);
  return info.isFile() && !info.isSymLink();
}

} // namespace

SourceHeader ReadHeader(const QString &path, qint64 byteLimit) {
  SourceHeader h;
  if (!readable(path))
    return h;
  QFile file(path);
  QImageReader reader;
  if (!Fncts::OpenPictureFile(reader, file))
    return h;
  h.raw = Fncts::PictureHeaderSize(reader);
  h.pixelBytes = Fncts::PicturePixelBytes(reader);
  // A refused size leaves raw valid and shown invalid, and ReadSource recognises the refusal by
  // that pair. A raw size that is itself invalid does not stop ReadSource from trying to decode.
  if (!h.raw.isValid() || !Fncts::PictureSizeAllowed(h.raw, byteLimit, h.pixelBytes))
    return h;
  const QImageIOHandler::Transformations t = reader.transformation();
  h.jpeg = reader.format() == "jpeg";
  h.decoderBytes = Fncts::PictureDecoderBytes(reader);
  h.turned = t != QImageIOHandler::TransformationNone;
  h.shown = rotatesQuarter(t) ? h.raw.transposed() : h.raw;
  return h;
}

QSize DecodeSize(const SourceHeader &h, int needW, int needH) {
  if (!h.jpeg || !h.raw.isValid())
    return h.raw;
  // The need in the file's own orientation.
  const bool quarter = h.shown != h.raw;
  const int nw = quarter ? needH : needW, nh = quarter ? needW : needH;
  for (int d : {8, 4, 2}) {
    // Sides are rounded up, as libjpeg does: 1001 at 1/8 gives 126. The smallest scale is tried
    // first: for 4000 x 3000 and a need of 1600 x 1200, 500 x 375 and 1000 x 750 fall short and
    // 2000 x 1500 is taken.
    const int w = (h.raw.width() + d - 1) / d, hh = (h.raw.height() + d - 1) / d;
    if (w >= std::min(nw, h.raw.width()) && hh >= std::min(nh, h.raw.height()))
      return {w, hh};
  }
  return h.raw;
}

QSize SourceSize(const QString &path) {
  return ReadHeader(path).shown;
}

SourcePicture ReadSource(const QString &path, int needW, int needH, qint64 byteLimit) {
  return ReadSource(path, ReadHeader(path, byteLimit), needW, needH);
}

SourcePicture ReadSource(const QString &path, const SourceHeader &h, int needW, int needH) {
  SourcePicture s;
  if (h.raw.isValid() && !h.shown.isValid())
    return s; // a header claiming more than any picture may take: unreadable
  if (!readable(path))
    return s;
  Fncts::RaisePictureReadLimit();
  QFile file(path);
  QImageReader reader;
  if (!Fncts::OpenPictureFile(reader, file)) // as ReadHeader reads it
    return s;
  // This size is in the stored orientation, which is what setScaledSize expects, as Qt turns the
  // picture after scaling it.
  const QSize decode = DecodeSize(h, needW, needH);
  // The exact scaled size of the DCT scale, so that libjpeg does the work
  // and Qt adds no scaling of its own.
  if (h.jpeg && decode.isValid() && decode != h.raw)
    reader.setScaledSize(decode);
  QImage img = reader.read();
  if (img.isNull())
    return s;
  s.dpi = OwnDpi(img);
  // The full size is reported even when the image was decoded smaller. The image's own size serves
  // only when the header gave none, and then no reduced scale was asked for.
  s.size = h.shown.isValid() ? h.shown : img.size();
  s.image = std::move(img);
  return s;
}

} // namespace gen
