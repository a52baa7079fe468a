#pragma once

#include "platform/AppLifetime.h"
#include "platform/Services.h"

// How the accessors find the service in force; for Services.cpp and the
// widget services (platform/widgets) only.
namespace platform::detail {

// The services tests put in place (ticks and the clock are kept apart,
// atomic, since worker threads ask for them).
Overrides &currentOverrides();

// The override, or the Qt implementation: made at first use and released
// with the application's lifetime (an event filter, dialogs, sounds must
// not outlive the QApplication).
template <class Interface, class Impl> Interface &resolve(Interface *override_) {
  if (override_)
    return *override_;
  static Impl *impl = nullptr;
  if (!impl) {
    impl = new Impl;
    AppLifetime::atEnd([] {
      delete impl;
      impl = nullptr;
    });
  }
  return *impl;
}

} // namespace platform::detail
