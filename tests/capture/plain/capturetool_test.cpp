/*
 * Screenshots are checked from the letters that describe a capture to the file it leaves. Pure
 * functions are run over tables first: letters become a tool's arguments, and a session becomes a
 * portal, a tool or nothing. Whole captures then run against fake tools and, on Wayland, a portal
 * on a private bus, with success or failure told to a callback through the event loop. The
 * overrides of session, system and tools hold for a scope, while the time bound is a shared
 * setting that the tests save and put back.
 */
#include "capture/plain/CaptureTool.h"
#include "platform/Os.h"
#include "platform/Services.h"
#include "platform/fakes/FakePlatform.h"

#include "FakeTools.h"
#include "PrivateBus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

using capturetest::callsOf;
using capturetest::CaptureEnd;
using capturetest::x11Session;
using platform::fakes::FakeCaptureTools;

// The letters are those of screencapture, which gets them unchanged behind one dash, or no option
// when there are none. The other tools need a translation: "iowx" becomes "-w -e none" for
// gnome-screenshot, where o turns the shadow off, and x adds nothing. For maim the pointer works
// the other way round: "-u" is there until C takes it out.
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
  // Blanks and the dash are dropped and the order of the letters is kept, so " -Cx" gives "Cx".
  EXPECT_EQ(capturetool::lettersOf(" -Cx"), "Cx");
  EXPECT_EQ(capturetool::lettersOf(""), "");
}

// The choice is given the session, whether a portal is there, and a function that finds tools, so
// the table needs neither a bus nor real programs. The desktop may be a list with colons:
// "ubuntu:GNOME" has to count as GNOME.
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
    // This finder stands in for the search on PATH. An empty string means the tool is absent, and
    // the choice has to go on to the next candidate or end with None.
    const Choice got = capturetool::choose(
        s, c.portal, [&](const QString &name) { return installed.contains(name) ? "/usr/bin/" + name : QString(); });
    const QString what =
        QString("%1 %2 portal %3 tools %4").arg(c.type, c.desktop).arg(c.portal).arg(installed.join(','));
    EXPECT_EQ(got.kind, c.kind) << what.toStdString();
    // With no program the file name is empty too, so the Portal and None rows also check that no
    // tool is named beside them.
    EXPECT_EQ(QFileInfo(got.program).fileName(), c.tool) << what.toStdString();
  }
}

TEST(CaptureTool, TheFirstToolOnPathInTheDesktopsOrder) {
  // The session is fixed to X11 because scrot and maim are not taken on Wayland, whatever is
  // installed there.
  platform::ScopedSession x11(x11Session());
  platform::fakes::FakePlatform fake;
  FakeCaptureTools &tools = fake.captureTools;
  EXPECT_EQ(capturetool::find(), "") << "none: the items stay disabled";
  // Tools are added from the least preferred to the most, so each addition must displace the one
  // found before it. Adding them in the other order would prove nothing, as the first would stay
  // the answer.
  tools.installed << "maim";
  EXPECT_EQ(QFileInfo(capturetool::find()).fileName(), "maim");
  tools.installed << "scrot";
  EXPECT_EQ(QFileInfo(capturetool::find()).fileName(), "scrot");
  tools.installed << "spectacle";
  EXPECT_EQ(QFileInfo(capturetool::find()).fileName(), "spectacle");
  tools.installed << "gnome-screenshot";
  EXPECT_EQ(QFileInfo(capturetool::find()).fileName(), "gnome-screenshot");
  // The four tools are still installed here, so the empty answer can come only from the system
  // being Windows.
  platform::ScopedOs windows(platform::Os::Windows);
  EXPECT_EQ(capturetool::find(), "") << "never on Windows";
}

// A tool's run: started from its argument list, its end told later through
// the event loop; only a run that ends well counts, and one that outlives
// the bound is killed.
TEST(CaptureTool, ARunIsStartedAndItsEndToldLaterOnlyASuccessCounts) {
  platform::ScopedSession x11(x11Session());
  platform::fakes::FakePlatform fake;
  FakeCaptureTools &tools = fake.captureTools;
  tools.installed << "scrot";
  QTemporaryDir dir;
  const QString picture = dir.filePath("picture.png");
  ASSERT_TRUE(QImage(8, 6, QImage::Format_RGB32).save(picture));
  // The bound is handed out by reference and lasts beyond this test, so the old value is kept and
  // put back after the loop. The 200 ms are short enough to wait out in the row that hangs, and
  // are looked for again in the recorded run.
  const int saved = capturetool::timeoutMs();
  capturetool::timeoutMs() = 200;
  // The first value of a result says whether the tool started and the second is its exit code:
  // only a start with code 0 counts, and a crash shows as -1. The end reports the run and not the
  // file, so a success that writes nothing is still a capture.
  struct Case {
    const char *what;
    platform::RunResult result;
    bool hangs, writes, captured;
  } cases[] = {
      {"a success", {true, 0, false}, false, true, true},
      {"a success that writes nothing", {true, 0, false}, false, false, true},
      {"exit code 1", {true, 1, false}, false, true, false},
      {"a crash", {true, -1, false}, false, true, false},
      {"a tool that cannot start", {false, -1, false}, false, false, false},
      {"a tool that outlives the bound", {true, 0, false}, true, true, false},
  };
  for (const Case &k : cases) {
    const QString target = dir.filePath(QString("capture %1.png").arg(k.what));
    // One fake serves the whole table and adds up its runs and kills; without this reset the
    // counts below would include earlier rows.
    tools.runs.clear();
    tools.killed = 0;
    tools.result = k.result;
    tools.hangs = k.hangs;
    tools.picture = k.writes ? picture : QString();
    CaptureEnd end;
    capturetool::capture("s", target, QString(), end.done());
    EXPECT_FALSE(end.told->has_value()) << k.what << ": told before the call returned";
    // The wait gives an optional, so a failure that was told differs from an end that never came:
    // a row expecting false does not pass on silence.
    EXPECT_EQ(end.wait(), std::optional<bool>(k.captured)) << k.what;
    ASSERT_EQ(tools.runs.size(), 1) << k.what;
    EXPECT_EQ(tools.runs[0].program, "/usr/bin/scrot") << k.what;
    EXPECT_EQ(tools.runs[0].arguments, (QStringList{"-o", "-s", target})) << k.what;
    EXPECT_EQ(tools.runs[0].timeoutMs, 200) << k.what;
    EXPECT_EQ(tools.killed, k.hangs ? 1 : 0) << k.what;
    EXPECT_FALSE(tools.running()) << k.what;
  }
  capturetool::timeoutMs() = saved;
}

// While the tool runs the event loop goes on: a timer set before the
// capture fires before its end, and the end comes when the tool ends.
TEST(CaptureTool, TheEventLoopRunsWhileTheToolRuns) {
  platform::ScopedSession x11(x11Session());
  platform::fakes::FakePlatform fake;
  fake.captureTools.installed << "maim";
  // A hanging run stays open until it is ended by hand below, so the order of the timer and the
  // end does not depend on the speed of the machine.
  fake.captureTools.hangs = true;
  QTemporaryDir dir;
  CaptureEnd end;
  capturetool::capture("", dir.filePath("c.png"), QString(), end.done());
  ASSERT_TRUE(fake.captureTools.running());
  // Declared before the scope object and so destroyed after it: the timer, which writes here by
  // reference, is gone before this variable is.
  bool fired = false;
  const QObject scope; // the shot ends with the test
  QTimer::singleShot(10, &scope, [&] { fired = true; });
  EXPECT_TRUE(testsupport::waitUntil([&] { return fired; }, 5000));
  EXPECT_TRUE(fake.captureTools.running());
  EXPECT_FALSE(end.told->has_value()) << "no end while the tool runs";
  fake.captureTools.end();
  EXPECT_EQ(end.wait(), std::optional<bool>(true));
}

// A Wayland session's capture: the portal on a private bus, the session's
// own tool behind it.
class CaptureOnWayland : public ::testing::Test {
protected:
  testsupport::PrivateBus session;
  // The overrides keep a pointer to this fake. Members are destroyed in reverse order, so it has
  // to stay declared before them to outlive them.
  FakeCaptureTools tools;
  QTemporaryDir portalFolder, captureFolder;
  // These are optional because they take effect on construction, which must wait until SetUp has
  // filled in what they install.
  std::optional<platform::ScopedOverrides> fakeTools;
  std::optional<platform::ScopedSession> wayland;
  QString target, written;

  void SetUp() override {
    ASSERT_TRUE(session.isUp()) << "no private session bus (dbus-daemon)";
    platform::Overrides o;
    o.captureTools = &tools;
    fakeTools.emplace(o);
    // What the desktop's tool writes when it runs.
    written = portalFolder.filePath("written-by-the-tool");
    QFile w(written);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    // One byte is enough: the tests that use this file look at whether the target exists and how
    // the tool was called, not at a picture.
    w.write("x");
    platform::Session s;
    s.sessionType = "wayland";
    s.waylandDisplay = "wayland-0";
    s.desktop = "GNOME";
    wayland.emplace(s);
    target = captureFolder.filePath("Capt_2026-12-26_10'00'00.png");
  }
  // One capture, its end awaited.
  bool captured(const QString &letters, const QString &parent = QString()) {
    CaptureEnd end;
    capturetool::capture(letters, target, session.bus(), parent, end.done());
    // An end that never comes is a failure in itself. Without that check it would turn into false
    // below and satisfy the tests that expect no capture.
    const std::optional<bool> told = end.wait();
    EXPECT_TRUE(told.has_value()) << "the capture's end was never told";
    return told.value_or(false);
  }
};

TEST_F(CaptureOnWayland, ThePortalsPictureIsMovedIntoTheCaptureFolder) {
  // scrot sees no Wayland screen: present, but never run.
  tools.installed << "scrot";
  // The blank, the apostrophe and the accent matter: the portal names its file by a URI, where
  // such characters are encoded, and the move has to find the real name again.
  const QString shot = portalFolder.filePath("Capture d'écran du 2026-12-26.png");
  ASSERT_TRUE(QImage(8, 6, QImage::Format_RGB32).save(shot));
  ASSERT_TRUE(session.startPortal({"saved", shot}));
  EXPECT_EQ(capturetool::choice(session.bus()).kind, capturetool::Choice::Portal);

  ASSERT_TRUE(captured("sx"));
  // The letter s lets the user pick an area, so the portal is asked to be interactive; a capture
  // without letters asks with 0.
  EXPECT_EQ(session.portalAsked(), "interactive=1");
  EXPECT_EQ(QImage(target).size(), QSize(8, 6));
  EXPECT_FALSE(QFile::exists(shot)) << "moved, not left behind in the portal's folder";
  EXPECT_EQ(callsOf(tools), "") << "no X tool ran";
}

TEST_F(CaptureOnWayland, ARefusalTakesNothingAndNoToolRunsInstead) {
  // The desktop's own tool is there on purpose. A refusal is an answer, unlike silence or an
  // error, so it must end the capture and not start the fallback.
  tools.installed << "gnome-screenshot";
  ASSERT_TRUE(session.startPortal({"refuse"}));
  EXPECT_FALSE(captured(""));
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_EQ(callsOf(tools), "") << "the user said no";
}

TEST_F(CaptureOnWayland, APortalThatDoesNotAnswerGivesWayToTheDesktopsTool) {
  tools.installed << "scrot"
                  << "gnome-screenshot";
  tools.picture = written;
  ASSERT_TRUE(session.startPortal({"silent"}));
  // The silent portal has to be waited out before the tool gets its turn, so the bound is lowered
  // for this one capture and restored before the checks.
  const int saved = capturetool::timeoutMs();
  capturetool::timeoutMs() = 500;
  const bool taken = captured("");
  capturetool::timeoutMs() = saved;
  EXPECT_TRUE(taken);
  EXPECT_EQ(callsOf(tools), "-f " + target);
}

// The portal's name on the bus is not enough: without its screenshot call
// (xdg-desktop-portal with its GTK backend alone), or with a call that
// fails, the desktop's own tool takes the capture, and with none the items
// stay disabled. The parent window reaches the portal.
TEST_F(CaptureOnWayland, APortalWithoutTheCallOrWithAnErrorGivesWayToTheDesktopsTool) {
  // The two faults come to light at different moments. A portal lacking the call is already passed
  // over by the choice; one whose call fails is still chosen, and the fallback happens during the
  // capture. On sway no installed tool fits, so both end without a file.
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
  tools.installed << "scrot"
                  << "gnome-screenshot";
  tools.picture = written;
  for (const Case &c : cases) {
    const std::string what = std::string(c.portal) + " on " + c.desktop;
    // The fixture's Wayland session is copied and just its desktop changed; the override ends with
    // the row.
    platform::Session s = platform::session();
    s.desktop = c.desktop;
    platform::ScopedSession desktop(s);
    ASSERT_TRUE(session.stopPortal()) << what;
    ASSERT_TRUE(session.startPortal({c.portal})) << what;
    tools.runs.clear();
    // The GNOME rows write this file, and the sway rows after them expect it to be absent.
    QFile::remove(target);
    EXPECT_EQ(capturetool::choice(session.bus()).kind, c.kind) << what;
    EXPECT_EQ(captured("", "x11:2c00007"), c.captured) << what;
    EXPECT_EQ(QFile::exists(target), c.captured) << what;
    EXPECT_EQ(callsOf(tools), c.captured ? "-f " + target : "") << what;
  }
}

TEST_F(CaptureOnWayland, ThePortalIsToldTheProgramsWindow) {
  const QString shot = portalFolder.filePath("shot.png");
  ASSERT_TRUE(QImage(8, 6, QImage::Format_RGB32).save(shot));
  ASSERT_TRUE(session.startPortal({"saved", shot}));
  ASSERT_TRUE(captured("", "x11:2c00007"));
  EXPECT_EQ(session.portalAsked(), "interactive=0");
  EXPECT_EQ(session.portalParent(), "x11:2c00007");
}

TEST_F(CaptureOnWayland, NoPortalAndNoToolThatSeesTheScreen) {
  tools.installed << "scrot"
                  << "maim";
  EXPECT_EQ(capturetool::choice(session.bus()).kind, capturetool::Choice::None) << "the capture items stay disabled";
  // A capture with nothing to take it must still tell its end, which the helper checks.
  EXPECT_FALSE(captured(""));
  EXPECT_EQ(callsOf(tools), "");
}

} // namespace
