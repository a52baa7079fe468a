/*
 * Keeps, from a fixed candidate list, the extensions whose format Qt reports, lowering Qt's names
 * first because the match is case-sensitive.
 */
#include "util/plain/PictureExtensions.h"

#include <QImageReader>

namespace Fncts {

QStringList PictureExtensionsReadBy(const QList<QByteArray> &readable) {
  static const char *const candidates[] = {"pct", "pict", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "png", "webp"};
  QStringList exts;
  // Each spelling is matched alone: {"png", "jpeg"} gives ".jpeg", ".png", without ".jpg".
  for (const char *format : candidates)
    if (readable.contains(QByteArray(format)))
      exts.append(QLatin1Char('.') + QLatin1String(format));
  return exts;
}

const QStringList &PictureExtensions() {
  // Concurrent first callers wait for this one initialisation.
  static const QStringList exts = [] {
    QList<QByteArray> readable;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
      readable.append(format.toLower());
    return PictureExtensionsReadBy(readable);
  }();
  return exts;
}

} // namespace Fncts
