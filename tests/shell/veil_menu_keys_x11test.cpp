// Under a real X display, keys typed through XTEST as a keyboard sends
// them: a menu command's shortcut typed on the active veil runs the command.
#include "app/App.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include "../measure/VeilWindowFixture.h"
#include "ProgramWindows.h"
#include "TestSupport.h"
#include "WindowManagerFixture.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

constexpr unsigned key(unsigned evdev) {
  return evdev + 8;
}
constexpr unsigned kControl = key(29), kShift = key(42), kV = key(47);

class VeilKeysX11 : public testsupport::FreshProgram<testsupport::WithoutWindowManager<>> {};

} // namespace

// The veil shows no menu bar: Ctrl+Shift+V ("Capture › Voile") typed on it
// while it is the active window takes the capture of the veil's area all
// the same, with the capture tool found on the path.
TEST_F(VeilKeysX11, CaptureShortcutTypedOnTheActiveVeilTakesTheCapture) {
  platform::fakes::FakePlatform fake;
  platform::ScopedSession x11(platform::Session{QStringLiteral("x11"), QString(), QStringLiteral(":0"), QString(), {}});
  // A capture tool found (the fake runs nothing).
  fake.captureTools.installed << QStringLiteral("scrot");
  QTemporaryDir captures;
  App &app = App::get();
  auto restore = qScopeGuard([&] {
    WinMain::get().TimerAct->stop();
    app.NoteTimerActState();
    app.MailboxIdle();
    Fncts::AinitProg = false;
    Fncts::DrapMenu = false;
  });

  Shell::get().AddMenuHandlers();
  app.DossImg = captures.path();
  WinMain &panel = WinMain::getWithoutOpening();
  // The capture's steps are run by the panel's poller, as the opening sets it.
  QObject::connect(panel.TimerAct, &QTimer::timeout, &panel, &WinMain::TimerAct_Action, Qt::UniqueConnection);
  Fncts::AinitProg = true;
  Fncts::DrapMenu = true;
  ASSERT_NO_FATAL_FAILURE(showPanelAndActiveVeil(panel, testsupport::kDesktopMs));
  WinTransp &veil = WinTransp::get();

  x.key(kControl, true);
  x.key(kShift, true);
  x.tap(kV);
  x.key(kShift, false);
  x.key(kControl, false);

  ASSERT_TRUE(testsupport::waitUntil([&] { return !fake.captureTools.runs.isEmpty(); }, testsupport::kDesktopMs))
      << "no capture ran";
  EXPECT_EQ(fake.captureTools.runs.first().program, QStringLiteral("/usr/bin/scrot"));
  const QStringList &arguments = fake.captureTools.runs.first().arguments;
  ASSERT_FALSE(arguments.isEmpty());
  EXPECT_TRUE(arguments.last().startsWith(QDir::toNativeSeparators(captures.path()))) << qPrintable(arguments.last());
  EXPECT_FALSE(veil.isVisible()) << "the veil leaves the screen for its capture";
  EXPECT_TRUE(testsupport::waitUntil([&] { return Fncts::DrapMenu; }, testsupport::kDesktopMs));
  panel.hide();
}
