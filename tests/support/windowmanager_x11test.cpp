// The X tests' check of their window manager and the guard that starts one.
// A window manager that has ended leaves the root's _NET_SUPPORTING_WM_CHECK
// behind (the server keeps a property of the root whatever becomes of its
// client): taken for one that manages, it left tests to run with none.
#include "TestSupport.h"
#include "XSession.h"

#include <QProcess>
#include <gtest/gtest.h>

using testsupport::ScopedOpenbox;
using testsupport::ScopedWindowManager;
using testsupport::waitUntil;
using testsupport::WindowManager;
using testsupport::XSession;

TEST(WindowManagerCheckX11, AKilledOpenboxLeavesAStaleCheckThatCountsAsNoWindowManager) {
  XSession x;
  ASSERT_TRUE(x.isOpen());
  XSession::Window stale = 0;
  {
    QProcess openbox;
    openbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable"), QStringLiteral("--replace")});
    ASSERT_TRUE(openbox.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&] { return x.windowManagerName() == "Openbox"; }, 10000)) << "openbox did not start";
    stale = x.windowManagerCheck();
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

TEST(WindowManagerCheckX11, EachGuardStartsItsWindowManagerInPlaceOfTheOther) {
  XSession x;
  ASSERT_TRUE(x.isOpen());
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
TEST(WindowManagerCheckX11, AnEndedWindowManagerLeavesNoSupportOnTheRoot) {
  XSession x;
  ASSERT_TRUE(x.isOpen());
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
