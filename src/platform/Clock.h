#pragma once

#include <QDateTime>

// The wall clock, injectable so that day-number rules can be tested.
namespace platform {

class Clock {
public:
  virtual ~Clock() = default;
  virtual QDateTime nowUtc() const = 0;
};

class SystemClock final : public Clock {
public:
  QDateTime nowUtc() const override { return QDateTime::currentDateTimeUtc(); }
};

// Days since 1 January 1970 00:00 UTC, rounded down.
qint64 utcDayNumber(const QDateTime &when);

} // namespace platform
