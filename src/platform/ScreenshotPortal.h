#pragma once

#include <QDBusConnection>
#include <QString>

#include <functional>

class QWindow;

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

// The portal is on the bus (running or startable on demand) and offers
// the screenshot call: a portal whose backends lack it (xdg-desktop-portal
// with its GTK backend alone) has the name but not the call. Asking starts
// a portal that is only startable; the answer is awaited at most
// `timeoutMs`.
bool offered(QDBusConnection bus, int timeoutMs = 5000);

// How the portal is told which window asks, for the dialogs it shows over
// it: "x11:" and the window's X id in hexadecimal on X11 (XWayland
// included); empty elsewhere (a Wayland window would first have to be
// exported through the compositor).
QString parentWindow(const QString &platformName, quintptr windowId);
// The same for a window of this program (none: empty).
QString parentWindow(const QWindow *window);

struct Shot {
  enum Outcome {
    Saved,    // the picture is at `file`
    Refused,  // the user cancelled, or the portal said no
    NoAnswer, // no portal, an error instead of a request, or no answer within the bound
  } outcome = NoAnswer;
  QString file;
};

// One capture, asked and returning at once. `interactive` lets the portal
// ask the user what to take (a window or an area); otherwise the whole
// screen. `parent` is the asking window (parentWindow()). `done` is called
// once, later, from the user-interface thread's event loop, with the
// portal's answer, or NoAnswer when none came within `timeoutMs` (the call
// and then its answer each awaited at most that).
using ShotDone = std::function<void(const Shot &)>;
void screenshot(QDBusConnection bus, bool interactive, int timeoutMs, const QString &parent, ShotDone done);

} // namespace platform::portal
