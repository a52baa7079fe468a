// The X tests' check of their window manager and the guard that makes each
// test's window-manager world. A window manager that has ended leaves the
// root's _NET_SUPPORTING_WM_CHECK behind (the server keeps a property of
// the root whatever becomes of its client): taken for one that manages, it
// left tests to run with none, and tests that start none to run with a
// display that still claimed one. Each test here starts from a display
// with none, whatever ran there before, so that the window managers it
// sees are its own.
#include "TestSupport.h"
#include "WindowManagerFixture.h"
#include "WindowManagerKeys.h"
#include "XSession.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

using testsupport::ScopedOpenbox;
using testsupport::ScopedWindowManager;
using testsupport::waitUntil;
using testsupport::WindowManager;
using testsupport::XSession;

namespace {

class WindowManagerCheckX11 : public testsupport::WithoutWindowManager<> {
protected:
  // Starts a window manager of the test's own, outside any guard, and
  // gives once it manages the display.
  bool start(QProcess &wm, WindowManager which) {
    wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (which == WindowManager::Openbox)
      wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    else
      wm.start(QStringLiteral("icewm"));
    const QByteArray name = which == WindowManager::Openbox ? "Openbox" : "IceWM";
    return wm.waitForStarted(5000) &&
           waitUntil([&] { return wm.state() == QProcess::Running && x.windowManagerName().startsWith(name); }, 10000);
  }
};

} // namespace

TEST_F(WindowManagerCheckX11, AKilledOpenboxLeavesAStaleCheckThatCountsAsNoWindowManager) {
  XSession::Window stale = 0;
  {
    QProcess openbox;
    ASSERT_TRUE(start(openbox, WindowManager::Openbox)) << "openbox did not start";
    stale = x.windowManagerCheck();
    ASSERT_NE(stale, 0u);
    openbox.kill(); // no chance to tidy anything
    ASSERT_TRUE(openbox.waitForFinished(5000));
  }
  // The root still names the ended one's check window, which is gone.
  EXPECT_EQ(x.longs(x.root(), "_NET_SUPPORTING_WM_CHECK"), QList<unsigned long>{stale});
  EXPECT_TRUE(waitUntil([&] { return !x.windowManagerRunning(); }, 5000)) << "the stale check passed";
  EXPECT_EQ(x.windowManagerName(), QByteArray());
  {
    // The guard of the X tests is not taken in either: it starts openbox.
    ScopedOpenbox wm{x};
    EXPECT_TRUE(wm.startedHere());
    EXPECT_TRUE(wm.running());
    EXPECT_EQ(x.windowManagerName(), "Openbox");
  }
  // Ended with its guard, for the server too.
  EXPECT_FALSE(x.windowManagerRunning());
}

TEST_F(WindowManagerCheckX11, EachGuardStartsItsWindowManagerInPlaceOfTheOther) {
  ScopedWindowManager icewm{x, WindowManager::IceWm};
  ASSERT_TRUE(icewm.running()) << "IceWM did not start";
  EXPECT_TRUE(icewm.startedHere());
  EXPECT_TRUE(x.windowManagerName().startsWith("IceWM ")) << x.windowManagerName().constData();
  {
    ScopedOpenbox openbox{x};
    EXPECT_TRUE(openbox.startedHere()) << "IceWM was taken for openbox";
    EXPECT_TRUE(openbox.running());
    EXPECT_EQ(x.windowManagerName(), "Openbox");
    EXPECT_FALSE(icewm.running()) << "openbox was taken for IceWM";
  }
  EXPECT_FALSE(x.windowManagerRunning());
}

// A window manager that ended leaves the display as one that never had
// one: a program started afterwards that still found _NET_SUPPORTED there
// (IceWM leaves it) would ask a window manager that is gone for its
// activation, and its windows would never get the keyboard.
TEST_F(WindowManagerCheckX11, AnEndedWindowManagerLeavesNoSupportOnTheRoot) {
  for (const WindowManager which : {WindowManager::IceWm, WindowManager::Openbox}) {
    {
      ScopedWindowManager wm{x, which};
      ASSERT_TRUE(wm.running()) << wm.name().toStdString() << " did not start";
      EXPECT_FALSE(x.longs(x.root(), "_NET_SUPPORTED").isEmpty()) << wm.name().toStdString();
    }
    EXPECT_TRUE(x.longs(x.root(), "_NET_SUPPORTED").isEmpty());
    EXPECT_TRUE(x.longs(x.root(), "_NET_SUPPORTING_WM_CHECK").isEmpty());
  }
}

// The world of no window manager, whatever the display holds first: a
// window manager that died leaving its support on the root, or one that
// runs, started by no guard. On the tests' own display the one that runs is
// ended; nothing of either is left that a program would take for one.
TEST_F(WindowManagerCheckX11, NoWindowManagerIsMadeWhateverWasLeftOnTheDisplay) {
  ASSERT_TRUE(testsupport::displayIsPrivateServer()) << "the X tests run on an Xvfb of their own";
  const struct {
    WindowManager which;
    bool killed; // else still running
  } cases[] = {{WindowManager::Openbox, true},
               {WindowManager::IceWm, true},
               {WindowManager::Openbox, false},
               {WindowManager::IceWm, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.which == WindowManager::Openbox ? "openbox" : "IceWM")
                                      << (c.killed ? " killed" : " running"));
    QProcess wm;
    ASSERT_TRUE(start(wm, c.which));
    if (c.killed) {
      wm.kill();
      ASSERT_TRUE(wm.waitForFinished(5000));
      ASSERT_TRUE(x.windowManagerSupportOnRoot());
    }
    {
      ScopedWindowManager none{x, WindowManager::None};
      EXPECT_TRUE(none.inPlace()) << none.why().toStdString();
      EXPECT_FALSE(none.running());
      EXPECT_TRUE(wm.state() == QProcess::NotRunning || wm.waitForFinished(5000)) << "it still runs";
      EXPECT_FALSE(x.windowManagerPresent());
      EXPECT_FALSE(x.windowManagerSupportOnRoot());
      EXPECT_TRUE(x.longs(x.root(), "_NET_ACTIVE_WINDOW").isEmpty());
    }
    if (wm.state() != QProcess::NotRunning) {
      wm.kill();
      wm.waitForFinished(5000);
    }
  }
}

namespace {

// The desktop the window manager says the user is on; -1 when it says none.
long currentDesktop(XSession &x) {
  const QList<unsigned long> d = x.longs(x.root(), "_NET_CURRENT_DESKTOP");
  return d.size() == 1 ? long(d[0]) : -1;
}

class EveryWorld : public ::testing::TestWithParam<WindowManager> {
protected:
  XSession x;
};

std::string worldName(const ::testing::TestParamInfo<WindowManager> &info) {
  return testsupport::worldOf(info.param)->name;
}

} // namespace

// Each world's window manager starts in surroundings of its own, names
// itself, manages a window of the test's, answers the round trip the tests
// wait on, switches the user's workspace when asked, and leaves the display
// in the world of none when its guard goes.
TEST_P(EveryWorld, StartsManagesAWindowAnswersAndEndsLeavingNone) {
  ASSERT_TRUE(testsupport::displayIsPrivateServer()) << "the X tests run on an Xvfb of their own";
  {
    QElapsedTimer started;
    started.start();
    ScopedWindowManager wm{x, GetParam()};
    ASSERT_TRUE(wm.inPlace()) << wm.name().toStdString() << ": " << wm.why().toStdString();
    RecordProperty("start_ms", int(started.elapsed()));
    EXPECT_TRUE(wm.startedHere());
    EXPECT_TRUE(x.windowManagerName().startsWith(testsupport::worldOf(GetParam())->name))
        << x.windowManagerName().constData();

    QWidget window;
    window.setWindowTitle(QStringLiteral("world"));
    window.resize(200, 120);
    window.show();
    const XSession::Window client = window.winId();
    EXPECT_TRUE(waitUntil([&] { return !x.longs(client, "WM_STATE").isEmpty(); }, testsupport::kDesktopMs))
        << "the window was not taken in hand";
    EXPECT_TRUE(
        waitUntil([&] { return x.longs(x.root(), "_NET_CLIENT_LIST").contains(client); }, testsupport::kDesktopMs));
    EXPECT_TRUE(x.windowManagerCaughtUp()) << "no answer to the round trip";

    // Its own key to the next workspace (or straight to the second where
    // it has none), then the request back, as a pager sends it.
    const testsupport::WindowManagerKeys *keys = testsupport::keysOf(GetParam());
    ASSERT_NE(keys, nullptr);
    const char *toOther = *keys->nextWorkspace ? keys->nextWorkspace : keys->secondWorkspace;
    ASSERT_TRUE(testsupport::pressChord(x, toOther)) << "no key to another workspace: " << toOther;
    EXPECT_TRUE(waitUntil([&] { return currentDesktop(x) == 1; }, testsupport::kDesktopMs))
        << toOther << " left the user on " << currentDesktop(x);
    x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {0, 0});
    EXPECT_TRUE(waitUntil([&] { return currentDesktop(x) == 0; }, testsupport::kDesktopMs))
        << "asked for the first desktop, on " << currentDesktop(x);
    if (x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0) >= 2) {
      for (const long desktop : {1L, 0L}) {
        x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {desktop, 0});
        EXPECT_TRUE(waitUntil([&] { return currentDesktop(x) == desktop; }, testsupport::kDesktopMs))
            << "asked for desktop " << desktop << ", on " << currentDesktop(x);
      }
    }
    // Every chord of its table is one this display's layout can press.
    for (const char *chord : {keys->nextWorkspace, keys->previousWorkspace, keys->secondWorkspace, keys->firstWorkspace,
                              keys->takeToNext, keys->sendToNext, keys->sendToSecond, keys->fullScreen, keys->maximise,
                              keys->minimise, keys->close, keys->quickTileLeft, keys->kill})
      EXPECT_TRUE(!*chord || !testsupport::chordKeycodes(x, chord).empty()) << chord;
  }
  ScopedWindowManager none{x, WindowManager::None};
  EXPECT_TRUE(none.inPlace()) << none.why().toStdString();
  EXPECT_FALSE(x.windowManagerSupportOnRoot());
}

INSTANTIATE_TEST_SUITE_P(, EveryWorld, ::testing::ValuesIn(testsupport::everyWindowManager()), worldName);
