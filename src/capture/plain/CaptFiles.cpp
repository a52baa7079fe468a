/*
 * Reads and encodes picture files and settles save names and formats, all without a window.
 * Opening goes from file checks to a bounded decode and then to the resolution, and the first step
 * that fails sets the error. For saving, the format built from the menu row supplies both the
 * extension that completes the chosen path and the Qt name that selects the encoder. Failures come
 * back as values (an error, an empty name, empty bytes), so callers must test for them.
 */
#include "capture/plain/CaptFiles.h"

#include "capture/plain/StoredResolution.h"
#include "platform/Os.h"
#include "util/plain/FnctsImage.h"
#include "util/plain/PictureLimits.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

namespace captfiles {

Opened openPicture(const QString &file, qint64 byteLimit) {
  Opened r;
  const QFileInfo info(file);
  // A folder counts as missing, and so does a link whose target is gone, since exists() follows
  // links.
  if (file.isEmpty() || !info.exists() || info.isDir()) {
    r.error = Opened::Error::Missing;
    return r;
  }
  // A pipe, a device or a socket named like a picture is not one: it is
  // refused as unreadable, never waited on.
  QFile opened(file);
  // Declared after the file so that it is destroyed before it.
  QImageReader reader;
  if (!Fncts::OpenPictureFile(reader, opened)) {
    r.error = Opened::Error::Unreadable;
    return r;
  }
  switch (Fncts::ReadPictureWithin(reader, byteLimit, r.picture)) {
  case Fncts::PictureRead::TooLarge:
    r.error = Opened::Error::TooLarge;
    return r;
  case Fncts::PictureRead::Unreadable:
    r.error = Opened::Error::Unreadable;
    return r;
  case Fncts::PictureRead::Read:
    break;
  }
  // The resolution the file itself records, not Qt's: Qt reads no EXIF
  // resolution and, where a file records none, gives the screen's 96 dpi.
  QSizeF dpi = storedDpi(file).value_or(QSizeF(72, 72));
  // The 270 degree turn and the mirrored quarter turns contain this flag too, so one test covers
  // each turn that swaps the sides: 300 x 72 dpi becomes 72 x 300.
  if (reader.transformation() & QImageIOHandler::TransformationRotate90)
    dpi.transpose(); // turned upright: the sides exchange their resolutions
  r.picture.setDotsPerMeterX(dpmFromDpi(dpi.width()));
  r.picture.setDotsPerMeterY(dpmFromDpi(dpi.height()));
  r.error = Opened::Error::None;
  return r;
}

int dpmFromDpi(double dotsPerInch) {
  // Clamped while still a double, because casting an out-of-range double to int is undefined. 72
  // dpi is 2834.6 dots per metre, so 2835.
  return int(std::clamp(std::round(Fncts::DpmFromDpi(dotsPerInch)), 1.0, 1e9));
}

qint16 dpiFromDpm(int dotsPerMetre) {
  if (dotsPerMetre <= 0)
    return 72;
  const double dpi = std::floor(Fncts::DpiFromDpm(dotsPerMetre) + 0.5);
  // 2835 dots per metre give 72; 10 give 0.25, which rounds to 0 and is lifted to 1.
  return qint16(std::clamp(dpi, 1.0, 32767.0));
}

namespace {

bool charRefused(QChar ch) {
  static const QString windowsRefused = QStringLiteral("<>\"|?*");
  if (ch == QLatin1Char(':') || ch == QLatin1Char('\\') || ch == QLatin1Char('/'))
    return true;
  if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
    return true;
  return platform::isWindows() && windowsRefused.contains(ch);
}

} // namespace

bool nameRefused(const QString &name) {
  // "." and ".." name folders; dots anywhere else are part of a name.
  if (name == QLatin1String(".") || name == QLatin1String(".."))
    return true;
  // An empty name is not refused, having no character to test.
  return std::any_of(name.begin(), name.end(), charRefused);
}

QString acceptedName(const QString &name) {
  QString out = name;
  for (QChar &ch : out)
    if (charRefused(ch))
      ch = QLatin1Char('_');
  // "_" is itself accepted, so after the replacement only "." and ".." can still fail: "a/b:c"
  // gives "a_b_c".
  return nameRefused(out) ? QString() : out;
}

Format formatForRow(const QString &rowText) {
  Format f;
  f.row = rowText;
  if (rowText == QLatin1String("Jpeg")) {
    f.extension = QStringLiteral(".jpg");
    f.qtFormat = "JPEG";
  } else if (rowText == QLatin1String("Bmp")) {
    f.extension = QStringLiteral(".bmp");
    f.qtFormat = "BMP";
  } else {
    f.extension = QStringLiteral(".png");
    f.qtFormat = "PNG";
    f.known = rowText == QLatin1String("Png");
  }
  return f;
}

SaveChoice dialogSaveTarget(const QString &chosen, const Format &format) {
  if (chosen.endsWith(format.extension, Qt::CaseInsensitive))
    return SaveChoice{chosen, true};
  static const char *const offered[] = {".png", ".jpg", ".jpeg", ".bmp"};
  // Where the file name begins within the path; the loop below compares lengths from here, so
  // ".png" alone is not cut and becomes ".png.jpg" for JPEG.
  const qsizetype nameStart = chosen.size() - QFileInfo(chosen).fileName().size();
  QString stem = chosen;
  // Passes repeat until one cuts nothing, because a cut can uncover an extension already tried:
  // "a.png.bmp" loses ".bmp", then ".png", and is saved as "a.jpg".
  for (bool cut = true; cut;) {
    cut = false;
    for (const char *ext : offered) {
      const qsizetype n = qsizetype(qstrlen(ext));
      if (stem.size() - nameStart > n && stem.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) {
        stem.chop(n);
        cut = true;
      }
    }
  }
  return SaveChoice{stem + format.extension, false};
}

QByteArray encode(const QImage &picture, const Format &format) {
  if (picture.isNull())
    return {};
  QImage out = picture;
  if (qstrcmp(format.qtFormat, "PNG") != 0 && out.hasAlphaChannel()) {
    QImage flat(out.size(), QImage::Format_RGB32);
    if (flat.isNull())
      return {};
    flat.fill(Qt::white);
    flat.setDotsPerMeterX(out.dotsPerMeterX());
    flat.setDotsPerMeterY(out.dotsPerMeterY());
    // The temporary painter ends with this statement, so painting is finished before the image is
    // assigned.
    QPainter(&flat).drawImage(0, 0, out);
    out = flat;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format.qtFormat);
  if (qstrcmp(format.qtFormat, "JPEG") == 0)
    writer.setQuality(100);
  if (!writer.write(out))
    return {};
  return bytes;
}

bool isFolderOrLinkToFolder(const QString &path) {
  const QFileInfo info(path);
  return info.isDir() || (info.isSymLink() && QFileInfo(info.symLinkTarget()).isDir());
}

double capCoeffDimByArea(double coeffDim, int w, int h, qint64 maxPixels) {
  if (coeffDim <= 0 || w < 1 || h < 1)
    return coeffDim;
  const double sw = std::floor(w * coeffDim + 0.5), sh = std::floor(h * coeffDim + 0.5);
  if (sw * sh <= double(maxPixels))
    return coeffDim;
  // For 4000 x 3000 at 8 with a limit of 268435456 pixels, the root is 4.73, so 4. The product is
  // taken in double because w * h could overflow an int.
  return std::max(1.0, std::floor(std::sqrt(double(maxPixels) / (double(w) * h))));
}

} // namespace captfiles
