/*
 * Checks how a Session, a record of what the environment says, leads to a choice of Qt platform
 * and to the kind of desktop. The tables fill in its fields by hand, so the expected results do
 * not depend on the machine's own session. The last test puts a made-up session in place of the
 * current one and checks that the old one returns.
 */
#include "platform/Os.h"

#include <gtest/gtest.h>

namespace {

using platform::PlatformChoice;
using platform::Session;

TEST(Session, TheProgramRunsOnX11ThroughXWaylandWhereItCan) {
  struct Case {
    const char *type, *wayland, *display, *qpa;
    PlatformChoice expected;
  } cases[] = {
      // An X11 session, or none said: as Qt chooses (X11).
      {"x11", "", ":0", "", PlatformChoice::AsQtChooses},
      {"", "", ":0", "", PlatformChoice::AsQtChooses},
      {"tty", "", "", "", PlatformChoice::AsQtChooses},
      // A Wayland session with XWayland: X11 through it.
      {"wayland", "wayland-0", ":0", "", PlatformChoice::X11OnWayland},
      {"wayland", "", ":1", "", PlatformChoice::X11OnWayland},
      {"", "wayland-0", ":0", "", PlatformChoice::X11OnWayland},
      {"Wayland", "wayland-0", ":0", "", PlatformChoice::X11OnWayland},
      // No XWayland: Wayland itself.
      {"wayland", "wayland-0", "", "", PlatformChoice::NativeWayland},
      {"", "wayland-1", "", "", PlatformChoice::NativeWayland},
      // The user's own choice always holds.
      {"wayland", "wayland-0", ":0", "wayland", PlatformChoice::AsQtChooses},
      {"wayland", "wayland-0", "", "xcb", PlatformChoice::AsQtChooses},
      {"x11", "", ":0", "offscreen", PlatformChoice::AsQtChooses},
      // An X11 session inside which a compositor runs: still X11's.
      {"x11", "wayland-0", ":0", "", PlatformChoice::AsQtChooses},
  };
  for (const Case &c : cases) {
    Session s;
    s.sessionType = c.type;
    s.waylandDisplay = c.wayland;
    s.x11Display = c.display;
    s.qtPlatform = c.qpa;
    // The rows fix an order of precedence. A Qt platform already named wins, then the type "x11",
    // even with a Wayland display set. After that Wayland is recognised by its type, in either
    // case of letters, or by its display, and the X display decides: ":0" gives X11OnWayland, an
    // empty one NativeWayland.
    EXPECT_EQ(platform::choosePlatform(s), c.expected)
        << "type '" << c.type << "' wayland '" << c.wayland << "' display '" << c.display << "' qpa '" << c.qpa << "'";
  }
}

TEST(Session, DesktopsAreReadFromTheirList) {
  struct Case {
    const char *desktop;
    bool gnome, kde;
  } cases[] = {
      {"GNOME", true, false},
      {"ubuntu:GNOME", true, false},
      {"KDE", false, true},
      {"kde", false, true},
      {"GNOME-Flashback:GNOME", true, false},
      {"sway", false, false},
      {"", false, false},
      {"XFCE", false, false},
      {"KDEish", false, false},
  };
  // Names count as whole entries between colons, whatever their case: "ubuntu:GNOME" is GNOME and
  // "kde" is KDE, but "KDEish" is not.
  for (const Case &c : cases) {
    Session s;
    s.desktop = c.desktop;
    EXPECT_EQ(s.isGnome(), c.gnome) << c.desktop;
    EXPECT_EQ(s.isKde(), c.kde) << c.desktop;
  }
}

TEST(Session, ATestCanPretendToRunInAnotherSession) {
  // A copy, so that it keeps the old values to compare with while another session is in place.
  const Session before = platform::session();
  {
    Session wayland;
    wayland.sessionType = "wayland";
    wayland.waylandDisplay = "wayland-0";
    platform::ScopedSession pretend(wayland);
    EXPECT_TRUE(platform::session().isWayland());
  }
  EXPECT_EQ(platform::session().sessionType, before.sessionType);
  EXPECT_EQ(platform::session().waylandDisplay, before.waylandDisplay);
}

} // namespace
