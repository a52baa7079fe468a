/*
 * Counts ticks on the steady clock from the object's construction, so a change of the system's
 * date does not move them.
 */
#include "platform/Ticks.h"

#include <QThread>
#include <chrono>

namespace platform {
namespace {
qint64 steadyNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

SystemTicks::SystemTicks() : startNs_(steadyNs()) {}

qint64 SystemTicks::now() const {
  // Multiplied before dividing: 50 ms is 50,000,000 * 60 / 1'000'000'000 = 3.
  return (steadyNs() - startNs_) * kTicksPerSecond / 1'000'000'000;
}

void SystemTicks::sleep(qint64 ticks) {
  if (ticks > 0)
    QThread::msleep(static_cast<unsigned long>(ticksToMs(ticks)));
}

} // namespace platform
