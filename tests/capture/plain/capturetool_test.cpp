#include "capture/plain/CaptureTool.h"
#include "platform/Opener.h"
#include "platform/Os.h"
#include "platform/Services.h"

#include "FakeTools.h"
#include "PrivateBus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using capturetest::FakeTools;
using capturetest::x11Session;

TEST(CaptureTool, LettersMapToEachToolsOptions) {
  const QString f = "/tmp/c.png";
  struct Case {
    const char *tool, *letters;
    QStringList args;
  } cases[] = {
      {"/usr/bin/gnome-screenshot", "", {"-f", f}},
      {"/usr/bin/gnome-screenshot", "sx", {"-a", "-f", f}},
      {"/usr/bin/gnome-screenshot", "iw", {"-w", "-e", "shadow", "-f", f}},
      {"/usr/bin/gnome-screenshot", "iowx", {"-w", "-e", "none", "-f", f}},
      {"/usr/bin/gnome-screenshot", "C", {"-p", "-f", f}},
      {"/usr/bin/spectacle", "", {"-b", "-n", "-f", "-o", f}},
      {"/usr/bin/spectacle", "s", {"-b", "-n", "-r", "-o", f}},
      {"/usr/bin/spectacle", "iow", {"-b", "-n", "-a", "-o", f}},
      {"/usr/bin/spectacle", "Cx", {"-b", "-n", "-f", "-p", "-o", f}},
      {"/usr/bin/scrot", "x", {"-o", f}},
      {"/usr/bin/scrot", "s", {"-o", "-s", f}},
      {"/usr/bin/scrot", "iw", {"-o", "-s", "-b", f}},
      {"/usr/bin/scrot", "iow", {"-o", "-s", f}},
      {"/usr/bin/scrot", "C", {"-o", "-p", f}},
      {"/usr/bin/maim", "", {"-u", f}},
      {"/usr/bin/maim", "s", {"-s", "-u", f}},
      {"/usr/bin/maim", "iwC", {"-s", f}},
      {"screencapture", "iowx", {"-iowx", f}},
      {"screencapture", "", {f}},
  };
  for (const Case &k : cases) {
    const capturetool::Command c = capturetool::command(k.tool, k.letters, f);
    EXPECT_EQ(c.program, k.tool);
    EXPECT_EQ(c.arguments, k.args) << k.tool << " " << k.letters << ": " << c.arguments.join(' ').toStdString();
  }
  EXPECT_EQ(capturetool::lettersOf(" -Cx"), "Cx");
  EXPECT_EQ(capturetool::lettersOf(""), "");
}

TEST(CaptureTool, ASessionGetsATakerThatSeesItsScreen) {
  using capturetool::Choice;
  struct Case {
    const char *type, *desktop;
    bool portal;
    QStringList installed;
    Choice::Kind kind;
    const char *tool;
  } cases[] = {
      // X11: the first tool in the desktops' order; the portal is not asked.
      {"x11", "GNOME", true, {"scrot", "gnome-screenshot"}, Choice::Tool, "gnome-screenshot"},
      {"x11", "XFCE", false, {"maim", "scrot"}, Choice::Tool, "scrot"},
      {"x11", "", false, {"maim"}, Choice::Tool, "maim"},
      {"x11", "", true, {}, Choice::None, ""},
      // Wayland: the portal first, then the desktop's own tool, never scrot or maim.
      {"wayland", "GNOME", true, {"gnome-screenshot", "scrot"}, Choice::Portal, ""},
      {"wayland", "KDE", true, {"spectacle"}, Choice::Portal, ""},
      {"wayland", "sway", true, {"scrot", "maim"}, Choice::Portal, ""},
      {"wayland", "ubuntu:GNOME", false, {"scrot", "spectacle", "gnome-screenshot"}, Choice::Tool, "gnome-screenshot"},
      {"wayland", "KDE", false, {"gnome-screenshot", "spectacle", "maim"}, Choice::Tool, "spectacle"},
      {"wayland", "KDE", false, {"gnome-screenshot", "scrot"}, Choice::None, ""},
      {"wayland", "GNOME", false, {"spectacle", "scrot", "maim"}, Choice::None, ""},
      {"wayland", "sway", false, {"gnome-screenshot", "spectacle", "scrot", "maim"}, Choice::None, ""},
  };
  for (const Case &c : cases) {
    platform::Session s;
    s.sessionType = c.type;
    s.desktop = c.desktop;
    const QStringList installed = c.installed;
    const Choice got = capturetool::choose(
        s, c.portal, [&](const QString &name) { return installed.contains(name) ? "/usr/bin/" + name : QString(); });
    const QString what =
        QString("%1 %2 portal %3 tools %4").arg(c.type, c.desktop).arg(c.portal).arg(installed.join(','));
    EXPECT_EQ(got.kind, c.kind) << what.toStdString();
    EXPECT_EQ(QFileInfo(got.program).fileName(), c.tool) << what.toStdString();
  }
}

TEST(CaptureTool, TheFirstToolOnPathInTheDesktopsOrder) {
  platform::ScopedSession x11(x11Session());
  FakeTools tools;
  EXPECT_EQ(capturetool::find(), "") << "none: the items stay disabled";
  tools.add("maim", "exit 0");
  EXPECT_EQ(QFileInfo(capturetool::find()).fileName(), "maim");
  tools.add("scrot", "exit 0");
  EXPECT_EQ(QFileInfo(capturetool::find()).fileName(), "scrot");
  tools.add("spectacle", "exit 0");
  EXPECT_EQ(QFileInfo(capturetool::find()).fileName(), "spectacle");
  tools.add("gnome-screenshot", "exit 0");
  EXPECT_EQ(QFileInfo(capturetool::find()).fileName(), "gnome-screenshot");
  platform::ScopedOs windows(platform::Os::Windows);
  EXPECT_EQ(capturetool::find(), "") << "never on Windows";
}

// A Wayland session's capture: the portal on a private bus, the session's
// own tool behind it, the real process runner.
class CaptureOnWayland : public ::testing::Test {
protected:
  testsupport::PrivateBus session;
  FakeTools tools;
  QTemporaryDir portalFolder, captureFolder;
  platform::QtOpener realOpener;
  std::optional<platform::ScopedOverrides> realRuns;
  std::optional<platform::ScopedSession> wayland;
  QString target;

  void SetUp() override {
    ASSERT_TRUE(session.isUp()) << "no private session bus (dbus-daemon)";
    platform::Overrides o;
    o.opener = &realOpener;
    realRuns.emplace(o);
    platform::Session s;
    s.sessionType = "wayland";
    s.waylandDisplay = "wayland-0";
    s.desktop = "GNOME";
    wayland.emplace(s);
    target = captureFolder.filePath("Capt_2026-12-26_10'00'00.png");
  }
};

TEST_F(CaptureOnWayland, ThePortalsPictureIsMovedIntoTheCaptureFolder) {
  // scrot sees no Wayland screen: present, but never run.
  tools.add("scrot", "exit 0");
  const QString shot = portalFolder.filePath("Capture d'écran du 2026-12-26.png");
  ASSERT_TRUE(QImage(8, 6, QImage::Format_RGB32).save(shot));
  ASSERT_TRUE(session.startPortal({"saved", shot}));
  EXPECT_EQ(capturetool::choice(session.bus()).kind, capturetool::Choice::Portal);

  ASSERT_TRUE(capturetool::capture("sx", target, session.bus()));
  EXPECT_EQ(session.portalAsked(), "interactive=1");
  EXPECT_EQ(QImage(target).size(), QSize(8, 6));
  EXPECT_FALSE(QFile::exists(shot)) << "moved, not left behind in the portal's folder";
  EXPECT_EQ(tools.calls(), "") << "no X tool ran";
}

TEST_F(CaptureOnWayland, ARefusalTakesNothingAndNoToolRunsInstead) {
  tools.add("gnome-screenshot", "exit 0");
  ASSERT_TRUE(session.startPortal({"refuse"}));
  EXPECT_FALSE(capturetool::capture("", target, session.bus()));
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_EQ(tools.calls(), "") << "the user said no";
}

TEST_F(CaptureOnWayland, APortalThatDoesNotAnswerGivesWayToTheDesktopsTool) {
  tools.add("scrot", "exit 0");
  tools.add("gnome-screenshot", "printf x > \"$LAST\"");
  ASSERT_TRUE(session.startPortal({"silent"}));
  const int saved = capturetool::timeoutMs();
  capturetool::timeoutMs() = 500;
  const bool captured = capturetool::capture("", target, session.bus());
  capturetool::timeoutMs() = saved;
  EXPECT_TRUE(captured);
  EXPECT_EQ(tools.calls(), "-f " + target);
}

// The portal's name on the bus is not enough: without its screenshot call
// (xdg-desktop-portal with its GTK backend alone), or with a call that
// fails, the desktop's own tool takes the capture, and with none the items
// stay disabled. The parent window reaches the portal.
TEST_F(CaptureOnWayland, APortalWithoutTheCallOrWithAnErrorGivesWayToTheDesktopsTool) {
  struct Case {
    const char *portal, *desktop;
    capturetool::Choice::Kind kind;
    bool captured;
  } cases[] = {
      {"lacking", "GNOME", capturetool::Choice::Tool, true},
      {"lacking", "sway", capturetool::Choice::None, false},
      {"error", "GNOME", capturetool::Choice::Portal, true},
      {"error", "sway", capturetool::Choice::Portal, false},
  };
  tools.add("scrot", "exit 0");
  tools.add("gnome-screenshot", "printf x > \"$LAST\"");
  for (const Case &c : cases) {
    const std::string what = std::string(c.portal) + " on " + c.desktop;
    platform::Session s = platform::session();
    s.desktop = c.desktop;
    platform::ScopedSession desktop(s);
    ASSERT_TRUE(session.stopPortal()) << what;
    ASSERT_TRUE(session.startPortal({c.portal})) << what;
    QFile::remove(tools.log());
    QFile::remove(target);
    EXPECT_EQ(capturetool::choice(session.bus()).kind, c.kind) << what;
    EXPECT_EQ(capturetool::capture("", target, session.bus(), "x11:2c00007"), c.captured) << what;
    EXPECT_EQ(QFile::exists(target), c.captured) << what;
    EXPECT_EQ(tools.calls(), c.captured ? "-f " + target : "") << what;
  }
}

TEST_F(CaptureOnWayland, ThePortalIsToldTheProgramsWindow) {
  const QString shot = portalFolder.filePath("shot.png");
  ASSERT_TRUE(QImage(8, 6, QImage::Format_RGB32).save(shot));
  ASSERT_TRUE(session.startPortal({"saved", shot}));
  ASSERT_TRUE(capturetool::capture("", target, session.bus(), "x11:2c00007"));
  EXPECT_EQ(session.portalAsked(), "interactive=0");
  EXPECT_EQ(session.portalParent(), "x11:2c00007");
}

TEST_F(CaptureOnWayland, NoPortalAndNoToolThatSeesTheScreen) {
  tools.add("scrot", "exit 0");
  tools.add("maim", "exit 0");
  EXPECT_EQ(capturetool::choice(session.bus()).kind, capturetool::Choice::None) << "the capture items stay disabled";
  EXPECT_FALSE(capturetool::capture("", target, session.bus()));
  EXPECT_EQ(tools.calls(), "");
}

} // namespace
