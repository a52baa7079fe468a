#include "app/App.h"
#include "shell/Shell.h"
#include "capture/CaptureTool.h"
#include "capture/WinCapt.h"
#include "measure/WinTransp.h"
#include "platform/Opener.h"
#include "platform/Os.h"
#include "prefs/WinPref.h"
#include "util/Fncts.h"
#include "util/FnctsTesting.h"

#include "PrivateBus.h"
#include "ShellWindowFixture.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(c.arguments, k.args) << k.tool << " " << k.letters << ": "
                                   << c.arguments.join(' ').toStdString();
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
    const Choice got = capturetool::choose(s, c.portal, [&](const QString &name) {
      return installed.contains(name) ? "/usr/bin/" + name : QString();
    });
    const QString what = QString("%1 %2 portal %3 tools %4").arg(c.type, c.desktop).arg(c.portal).arg(installed.join(','));
    EXPECT_EQ(got.kind, c.kind) << what.toStdString();
    EXPECT_EQ(QFileInfo(got.program).fileName(), c.tool) << what.toStdString();
  }
}

// An X11 session, whatever the session of the test run.
platform::Session x11Session() {
  platform::Session s;
  s.sessionType = "x11";
  s.x11Display = ":0";
  return s;
}

// A folder of fake tools put first on PATH for one test.
class FakeTools {
public:
  FakeTools() : path_(qgetenv("PATH")) { qputenv("PATH", dir_.path().toLocal8Bit()); }
  ~FakeTools() { qputenv("PATH", path_); }
  // A tool whose body is the shell text given; "$LAST" is its last argument.
  QString add(const QString &name, const QString &body) {
    const QString file = dir_.filePath(name);
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("#!/bin/sh\nfor LAST; do :; done\necho \"$@\" >> %1\n%2\n")
                .arg(log(), body)
                .toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return file;
  }
  QString log() const { return dir_.filePath("calls.log"); }
  QString calls() const {
    QFile f(log());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
  }
  QString folder() const { return dir_.path(); }

private:
  QTemporaryDir dir_;
  QByteArray path_;
};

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

TEST_F(CaptureOnWayland, NoPortalAndNoToolThatSeesTheScreen) {
  tools.add("scrot", "exit 0");
  tools.add("maim", "exit 0");
  EXPECT_EQ(capturetool::choice(session.bus()).kind, capturetool::Choice::None)
      << "the capture items stay disabled";
  EXPECT_FALSE(capturetool::capture("", target, session.bus()));
  EXPECT_EQ(tools.calls(), "");
}

// The capture chain with a fake tool on PATH and the real process runner.
class CaptureWithTool : public ShellWindowFixture {
protected:
  platform::ScopedSession x11{x11Session()};
  App &app = App::get();
  platform::QtOpener realOpener;
  std::optional<platform::ScopedOverrides> realRuns;
  FakeTools tools;
  QString shot;
  WinCapt *c = nullptr;
  int savedTimeout = 0;

  void SetUp() override {
    ShellWindowFixture::SetUp();
    platform::Overrides o;
    o.opener = &realOpener;
    realRuns.emplace(o);
    app.DossImg = dir.path();
    c = &WinCapt::get();
    c->DrapSauverImg = false;
    c->DebutCapt(QString(), false, false);
    WinPref::get().CheckBoxCaptSon->setChecked(true);
    QImage p(200, 100, QImage::Format_RGB32);
    p.fill(Qt::darkCyan);
    shot = dir.filePath("shot-source.png");
    ASSERT_TRUE(p.save(shot));
    savedTimeout = capturetool::timeoutMs();
  }
  void TearDown() override {
    capturetool::timeoutMs() = savedTimeout;
    app.MailboxIdle();
    Fncts::DrapMenu = true;
    c->DrapSauverImg = false;
    c->DebutCapt(QString(), false, false);
    realRuns.reset();
    ShellWindowFixture::TearDown();
  }
  // Steps 1 to 3 of a capture, the poller's part done by hand.
  void capture(const QString &letters, bool veil) {
    Shell::get().CmdShellCaptEcrA(letters, veil);
    ASSERT_EQ(app.ThrPt1(), "MilieuCdeShellSCapt");
    Shell::get().CmdShellCaptEcrB();
    ASSERT_EQ(app.ThrPt1(), "FinCdeShellSCapt");
    Shell::get().CmdShellCaptEcrC();
  }
  void expectFreed() {
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_TRUE(app.ThrPt1().isEmpty());
    EXPECT_EQ(app.ThrPn1(), -1);
    EXPECT_TRUE(c->isVisible()) << "the editor comes back";
  }
};

TEST_F(CaptureWithTool, ASuccessfulCaptureOpensThePictureAndDeletesTheFile) {
  tools.add("scrot", QStringLiteral("/bin/cp %1 \"$LAST\"").arg(shot));
  capture("C", false);
  EXPECT_EQ(tools.calls().section(' ', 0, 1), "-o -p") << tools.calls().toStdString();
  EXPECT_EQ(c->ImgC_W, 200);
  EXPECT_EQ(c->ImgC_H, 100);
  EXPECT_TRUE(c->DrapSauverImg);
  EXPECT_TRUE(c->TxtFieldNomSauv->text().startsWith("Capt_"));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(c->TxtFieldNomSauv->text() + ".png"))) << "deleted after loading";
  EXPECT_EQ(c->ImgC_DpiH, 72);
  expectFreed();
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().join("|").toStdString();
}

TEST_F(CaptureWithTool, AVeilCaptureIsCutToTheVeil) {
  tools.add("gnome-screenshot", QStringLiteral("/bin/cp %1 \"$LAST\"").arg(shot));
  WinTransp &veil = WinTransp::get();
  veil.setGeometry(10, 20, 150, 70);
  const QRect r = veil.geometry();
  ASSERT_LE(r.right(), 199);
  capture(QString(), true);
  EXPECT_EQ(tools.calls().section(' ', 0, 0), "-f");
  EXPECT_EQ(QSize(c->ImgC_W, c->ImgC_H), r.size());
  expectFreed();
}

TEST_F(CaptureWithTool, AFailedEmptyOrHungToolLoadsNothingAndFreesTheInterface) {
  const struct {
    const char *what, *body;
  } cases[] = {
      {"exit code 1", "/bin/cp %1 \"$LAST\"; exit 1"},
      {"no file", "exit 0 # %1"},
      {"an empty file", ": > \"$LAST\"; exit 0 # %1"},
      {"a hang", "exec /bin/sleep 20 # %1"},
  };
  capturetool::timeoutMs() = 1500;
  for (const auto &k : cases) {
    FakeTools one;
    one.add("maim", QString::fromLatin1(k.body).arg(shot));
    c->DrapSauverImg = false;
    fake.dialogs.shown.clear();
    capture("s", false);
    EXPECT_EQ(one.calls(), "-s -u " + app.DossImg + "/" + c->TxtFieldNomSauv->text() + ".png") << k.what;
    EXPECT_EQ(c->ImgC_W, 0) << k.what;
    EXPECT_FALSE(c->DrapSauverImg) << k.what;
    expectFreed();
    EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << k.what << ": " << fake.dialogs.texts().join("|").toStdString();
  }
}

TEST_F(CaptureWithTool, WithoutAToolTheCaptureStillEndsCleanly) {
  // The tool went away between the menu and the run.
  capture(QString(), false);
  EXPECT_EQ(c->ImgC_W, 0);
  expectFreed();
}

} // namespace

namespace {

TEST_F(CaptureWithTool, AnOldCaptureThatCannotGoStopsTheCaptureWhateverTheAnswer) {
  tools.add("scrot", QStringLiteral("/bin/cp %1 \"$LAST\"").arg(shot));
  fake.clock.now = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::LocalTime).toUTC();
  const QString base = "Capt_2026-01-01_12'00'00";
  for (const QString &suffix : QString("-abcdefghijklmnopqrstuvwxyz").split(QString(), Qt::SkipEmptyParts)) {
    QFile f(dir.filePath(base + (suffix == "-" ? QString() : suffix) + ".png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  Fncts::testing::SetDeleteRefusal([](const QString &) { return true; });
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action); // "Remplacer"
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action); // "Ok"
  Shell::get().CmdShellCaptEcrA("s", false);
  Fncts::testing::SetDeleteRefusal(nullptr);
  EXPECT_EQ(fake.dialogs.texts().last(), "Remplacement impossible !");
  EXPECT_TRUE(app.ThrPt1().isEmpty()) << "no capture job";
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_TRUE(tools.calls().isEmpty()) << "the tool never ran";
  QFile old(dir.filePath(base + ".png"));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "old");
}

} // namespace
