#pragma once

#include <QtGlobal>

// The tick clock: 60 ticks a second, counted from an arbitrary start. Short
// delays, rate limits and key debouncing are measured in ticks.
namespace platform {

inline constexpr int kTicksPerSecond = 60;
inline constexpr qint64 ticksToMs(qint64 ticks) {
  return ticks * 1000 / kTicksPerSecond;
}

class Ticks {
public:
  virtual ~Ticks() = default;
  virtual qint64 now() const = 0;
  // Blocks the calling thread for the given number of ticks (sleeps, never spins).
  virtual void sleep(qint64 ticks) = 0;
};

class SystemTicks final : public Ticks {
public:
  SystemTicks();
  qint64 now() const override;
  void sleep(qint64 ticks) override;

private:
  qint64 startNs_;
};

} // namespace platform
