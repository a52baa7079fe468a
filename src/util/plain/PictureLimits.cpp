#include "util/plain/PictureLimits.h"

#include <QImageReader>
#include <algorithm>
#include <climits>
#include <mutex>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace Fncts {

qint64 PictureByteLimitFor(qint64 physicalMemoryBytes) {
  constexpr qint64 floor = qint64(512) << 20;
  return std::max(floor, physicalMemoryBytes / 4);
}

qint64 PictureByteLimit() {
  qint64 physical = qint64(4) << 30;
#if defined(Q_OS_UNIX)
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && size > 0)
    physical = qint64(pages) * qint64(size);
#endif
  return PictureByteLimitFor(physical);
}

bool PictureSizeAllowed(const QSize &size) {
  return size.width() > 0 && size.height() > 0 && qint64(size.width()) * size.height() * 4 <= PictureByteLimit();
}

void RaisePictureReadLimit() {
  static std::once_flag once;
  std::call_once(once, [] {
    const int megabytes = int(std::min<qint64>((PictureByteLimit() >> 20) + 1, INT_MAX));
    if (QImageReader::allocationLimit() < megabytes)
      QImageReader::setAllocationLimit(megabytes);
  });
}

} // namespace Fncts
