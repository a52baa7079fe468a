#pragma once

#include <QDBusConnection>
#include <QString>

// The desktop portal's screenshot call (org.freedesktop.portal.Screenshot
// over D-Bus): the way a program takes a capture in a Wayland session, on
// GNOME, KDE and the wlroots desktops alike. The portal writes the picture
// where it likes and answers with its address; the program then moves it
// where the capture belongs.
namespace platform::portal {

inline constexpr const char *kService = "org.freedesktop.portal.Desktop";
inline constexpr const char *kPath = "/org/freedesktop/portal/desktop";
inline constexpr const char *kScreenshot = "org.freedesktop.portal.Screenshot";
inline constexpr const char *kRequest = "org.freedesktop.portal.Request";

// The portal is on the bus, running or startable on demand. Asks the bus
// only (quick, starts nothing).
bool offered(QDBusConnection bus);

struct Shot {
  enum Outcome {
    Saved,    // the picture is at `file`
    Refused,  // the user cancelled, or the portal said no
    NoAnswer, // no portal, or no answer within the bound
  } outcome = NoAnswer;
  QString file;
};

// One capture. `interactive` lets the portal ask the user what to take (a
// window or an area); otherwise the whole screen. Waits at most `timeoutMs`
// for the answer, handling only the bus meanwhile (no user input reaches
// the program's windows).
Shot screenshot(QDBusConnection bus, bool interactive, int timeoutMs);

} // namespace platform::portal
