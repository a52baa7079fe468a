#include "platform/Clock.h"

namespace platform {

qint64 utcDayNumber(const QDateTime &when) {
  const qint64 secs = when.toSecsSinceEpoch();
  // Floor division, so a moment before 1970 falls on the day before.
  return secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
}

} // namespace platform
