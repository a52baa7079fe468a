/*
 * Keeps two process-wide values, the desktop and the session, that the query functions read. Each
 * starts from the real machine, and a scoped guard can swap it, saving the old value and putting
 * it back when it ends. Nested guards must therefore end in reverse order of their creation.
 * choosePlatform uses only the Session it is given.
 */
#include "platform/Os.h"

#include <QGuiApplication>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace platform {
namespace {
constexpr Os nativeOs() {
#if defined(Q_OS_WIN) || defined(_WIN32)
  return Os::Windows;
#elif defined(__APPLE__)
  return Os::Mac;
#else
  return Os::Linux;
#endif
}
Os currentOs = nativeOs();
} // namespace

Os os() {
  return currentOs;
}

ScopedOs::ScopedOs(Os pretend) : saved_(currentOs) {
  currentOs = pretend;
}
ScopedOs::~ScopedOs() {
  currentOs = saved_;
}

namespace {
std::optional<Session> &currentSession() {
  static std::optional<Session> s;
  return s;
}

// Compares whole entries: "ubuntu:GNOME" splits into "ubuntu" and "GNOME" and matches "gnome",
// while "GNOME-Classic" alone does not.
bool desktopNamed(const QString &desktops, QLatin1String name) {
  const QStringList names = desktops.split(QLatin1Char(':'), Qt::SkipEmptyParts);
  for (const QString &n : names)
    if (n.trimmed().compare(name, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}
} // namespace

Session Session::fromEnvironment() {
  Session s;
  s.sessionType = qEnvironmentVariable("XDG_SESSION_TYPE");
  s.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
  s.x11Display = qEnvironmentVariable("DISPLAY");
  s.qtPlatform = qEnvironmentVariable("QT_QPA_PLATFORM");
  s.desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
  return s;
}

bool Session::isWayland() const {
  if (sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0)
    return true;
  // A session manager that sets no type: the compositor's socket tells.
  return sessionType.isEmpty() && !waylandDisplay.isEmpty();
}

bool Session::isGnome() const {
  return desktopNamed(desktop, QLatin1String("GNOME"));
}

bool Session::isKde() const {
  return desktopNamed(desktop, QLatin1String("KDE"));
}

Session session() {
  std::optional<Session> &s = currentSession();
  if (!s)
    s = Session::fromEnvironment();
  return *s;
}

PlatformChoice choosePlatform(const Session &s) {
  // A platform set by the user wins even on Wayland, so this test comes before the look at
  // DISPLAY.
  if (!s.qtPlatform.isEmpty() || !s.isWayland())
    return PlatformChoice::AsQtChooses;
  return s.x11Display.isEmpty() ? PlatformChoice::NativeWayland : PlatformChoice::X11OnWayland;
}

bool runsNativelyOnWayland() {
  return QGuiApplication::platformName() == QLatin1String("wayland");
}

// Going through session() fills the value from the environment first, so the destructor restores a
// real session, not an empty one.
ScopedSession::ScopedSession(const Session &pretend) : saved_(session()) {
  currentSession() = pretend;
}
ScopedSession::~ScopedSession() {
  currentSession() = saved_;
}

} // namespace platform
