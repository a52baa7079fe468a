#include "platform/Services.h"
#include "platform/ServiceResolve.h"

#include <atomic>
#include <memory>

namespace platform {

namespace {

using detail::resolve;
Overrides current;

// Ticks, the clock and the resident memory hold no Qt object and may be
// asked from any thread: one plain instance each for the whole process.
template <class Interface, class Impl> Interface &resolvePlain(Interface *override_) {
  if (override_)
    return *override_;
  static Impl impl; // made at first use, on the thread that first asks
  return impl;
}

// ticks(), clock() and residentMemory() may be asked from worker threads:
// keep their override pointers atomic.
std::atomic<Ticks *> ticksOverride{nullptr};
std::atomic<Clock *> clockOverride{nullptr};
std::atomic<ResidentMemory *> residentOverride{nullptr};

} // namespace

Overrides &detail::currentOverrides() {
  return current;
}

KeyState &keys() {
  return resolve<KeyState, QtKeyState>(current.keys);
}
Ticks &ticks() {
  return resolvePlain<Ticks, SystemTicks>(ticksOverride.load());
}
Opener &opener() {
  return resolve<Opener, QtOpener>(current.opener);
}
Clock &clock() {
  return resolvePlain<Clock, SystemClock>(clockOverride.load());
}
CaptureTools &captureTools() {
  return resolve<CaptureTools, QtCaptureTools>(current.captureTools);
}
ResidentMemory &residentMemory() {
  return resolvePlain<ResidentMemory, SystemResidentMemory>(residentOverride.load());
}

ScopedOverrides::ScopedOverrides(const Overrides &services) : saved_(current) {
  saved_.ticks = ticksOverride.load();
  saved_.clock = clockOverride.load();
  saved_.residentMemory = residentOverride.load();
  auto pick = [](auto *wanted, auto *old) { return wanted ? wanted : old; };
  current.keys = pick(services.keys, current.keys);
  current.dialogs = pick(services.dialogs, current.dialogs);
  current.sounds = pick(services.sounds, current.sounds);
  current.opener = pick(services.opener, current.opener);
  current.screens = pick(services.screens, current.screens);
  current.captureTools = pick(services.captureTools, current.captureTools);
  ticksOverride = pick(services.ticks, ticksOverride.load());
  clockOverride = pick(services.clock, clockOverride.load());
  residentOverride = pick(services.residentMemory, residentOverride.load());
}

ScopedOverrides::~ScopedOverrides() {
  current = saved_;
  ticksOverride = saved_.ticks;
  clockOverride = saved_.clock;
  residentOverride = saved_.residentMemory;
}

} // namespace platform
