#pragma once

#include "platform/CaptureTools.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/KeyState.h"
#include "platform/Opener.h"
#include "platform/ResidentMemory.h"
#include "platform/Screens.h"
#include "platform/Sounds.h"
#include "platform/Ticks.h"

// The seams between the program and the desktop. Each accessor gives the
// service in force: the Qt one, made at first use, or the fake a test put in
// place. Accessors are for the user-interface thread, except ticks(),
// clock() and residentMemory(), which any thread may call. dialogs(), sounds() and screens() are
// declared and defined with their Qt implementations, which are widgets, in
// platform/widgets (WidgetServices.h, qv_platform_widgets): code that calls
// them includes that header and links that library.
namespace platform {

KeyState &keys();
Ticks &ticks();
Opener &opener();
Clock &clock();
CaptureTools &captureTools();
ResidentMemory &residentMemory();

// Puts a service in place (not owned) until the guard ends; tests only.
struct Overrides {
  KeyState *keys = nullptr;
  Ticks *ticks = nullptr;
  Dialogs *dialogs = nullptr;
  Sounds *sounds = nullptr;
  Opener *opener = nullptr;
  Screens *screens = nullptr;
  Clock *clock = nullptr;
  CaptureTools *captureTools = nullptr;
  ResidentMemory *residentMemory = nullptr;
};

class ScopedOverrides {
public:
  explicit ScopedOverrides(const Overrides &services);
  ~ScopedOverrides();
  ScopedOverrides(const ScopedOverrides &) = delete;
  ScopedOverrides &operator=(const ScopedOverrides &) = delete;

private:
  Overrides saved_;
};

} // namespace platform
