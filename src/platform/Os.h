#pragma once

#include <QString>

// Which desktop the program runs on. Every platform branch of the program
// asks here, so tests can run the Windows and macOS branches on Linux.
//
// Linux takes the Windows branch (`!isMac()`) except where a branch calls a
// Windows-only program or API, which checks `isWindows()` itself.
namespace platform {

enum class Os { Windows, Mac, Linux };

Os os();
inline bool isWindows() {
  return os() == Os::Windows;
}
inline bool isMac() {
  return os() == Os::Mac;
}
inline bool isLinux() {
  return os() == Os::Linux;
}

// Where the Super (Windows) key counts as Alt wherever the program reads
// Alt: on Linux, whose window managers (openbox, Xfce, KDE Plasma) take Alt
// with a mouse press to move the window under the pointer.
inline bool superKeyActsAsAlt() {
  return isLinux();
}

// Tests only: pretend to run on another desktop until the guard ends.
class ScopedOs {
public:
  explicit ScopedOs(Os pretend);
  ~ScopedOs();
  ScopedOs(const ScopedOs &) = delete;
  ScopedOs &operator=(const ScopedOs &) = delete;

private:
  Os saved_;
};

// The desktop session the program was started in, as its environment tells
// (read once, at first use): Linux desktops run an X11 or a Wayland session,
// and a Wayland session usually offers X11 through XWayland as well.
struct Session {
  QString sessionType;    // XDG_SESSION_TYPE ("x11", "wayland", ...)
  QString waylandDisplay; // WAYLAND_DISPLAY
  QString x11Display;     // DISPLAY
  QString qtPlatform;     // QT_QPA_PLATFORM: a platform the user chose
  QString desktop;        // XDG_CURRENT_DESKTOP ("GNOME", "KDE", "ubuntu:GNOME", ...)

  static Session fromEnvironment();
  bool isWayland() const;
  // The desktop named in `desktop` (a ":"-separated list, any letter case).
  bool isGnome() const;
  bool isKde() const;
};

Session session();

// How the program runs in its session. On Wayland a client can neither
// place its windows, keep one above the others, read the pointer outside
// its windows nor see the screen, so where XWayland is there and the user
// has chosen no platform, the program runs on X11 through it.
enum class PlatformChoice {
  AsQtChooses,   // an X11 session, another desktop, or the user's own choice
  X11OnWayland,  // a Wayland session with XWayland: run on "xcb"
  NativeWayland, // a Wayland session without XWayland: what will not work is said once
};
PlatformChoice choosePlatform(const Session &s);

// The program runs on Wayland itself (Qt's platform is "wayland").
bool runsNativelyOnWayland();

// Tests only: pretend to run in another session until the guard ends.
class ScopedSession {
public:
  explicit ScopedSession(const Session &pretend);
  ~ScopedSession();
  ScopedSession(const ScopedSession &) = delete;
  ScopedSession &operator=(const ScopedSession &) = delete;

private:
  Session saved_;
};

} // namespace platform
