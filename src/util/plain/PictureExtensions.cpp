#include "util/plain/PictureExtensions.h"

namespace Fncts {

const QStringList &PictureExtensions() {
  static const QStringList exts{".pct", ".pict", ".jpg", ".jpeg", ".tif", ".tiff", ".gif", ".bmp", ".png"};
  return exts;
}

} // namespace Fncts
