// Under a real X display with a French (AZERTY) keyboard layout, keys typed
// through XTEST as a keyboard sends them: the arrows, the space bar, C and
// Escape act in the veil and are seen by the key state by their position.
// (A menu command's shortcut typed on the veil: tests/shell.)
#include "app/App.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/KeyState.h"
#include "platform/Os.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include "PanelWindows.h"
#include "TestSupport.h"
#include "VeilWindowFixture.h"
#include "WindowManagerFixture.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

constexpr unsigned key(unsigned evdev) {
  return evdev + 8;
}
constexpr unsigned kEscape = key(1), kSpace = key(57), kC = key(46), kRight = key(106), kDown = key(108), kQ = key(16);

class VeilKeysFrenchKeyboardX11 : public testsupport::FreshPanel<testsupport::WithoutWindowManager<>> {};

} // namespace

TEST_F(VeilKeysFrenchKeyboardX11, ArrowsSpaceCAndEscape) {
  testsupport::ScopedKeyboardLayout layout(QStringLiteral("fr"));
  ASSERT_TRUE(layout.isSet());
  platform::fakes::FakePlatform fake;
  platform::QtKeyState keys;
  platform::ScopedOverrides liveKeys(platform::Overrides{&keys});

  App::get();
  WinMain &panel = WinMain::getWithoutOpening();
  Fncts::AinitProg = true;
  Fncts::DrapMenu = true;
  ASSERT_NO_FATAL_FAILURE(showPanelAndActiveVeil(panel, testsupport::kDesktopMs));
  WinTransp &veil = WinTransp::get();
  QTest::mousePress(&veil, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
  QTest::mouseRelease(&veil, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
  ASSERT_TRUE(veil.DrapDess());
  ASSERT_EQ(panel.StTextCoordMouse->text(), QStringLiteral("60, 40"));

  // An arrow moves the free corner; two arrows held move it diagonally.
  x.key(kRight, true);
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel.StTextCoordMouse->text() == QLatin1String("61, 40"); },
                                     testsupport::kDesktopMs))
      << qPrintable(panel.StTextCoordMouse->text());
  EXPECT_TRUE(keys.keyDown(platform::keynum::Right));
  x.key(kDown, true);
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel.StTextCoordMouse->text() == QLatin1String("62, 41"); },
                                     testsupport::kDesktopMs))
      << qPrintable(panel.StTextCoordMouse->text());
  x.key(kDown, false);
  x.key(kRight, false);
  EXPECT_TRUE(testsupport::waitUntil([&] { return !keys.keyDown(platform::keynum::Right); }, testsupport::kDesktopMs));

  // The space bar held: move mode, and the key state sees it held.
  fake.ticks.advance(60);
  x.key(kSpace, true);
  EXPECT_TRUE(testsupport::waitUntil([&] { return veil.shape().state().ActWinImg; }, testsupport::kDesktopMs));
  EXPECT_TRUE(keys.keyDown(platform::keynum::Space));
  x.key(kSpace, false);
  EXPECT_TRUE(testsupport::waitUntil([&] { return !veil.shape().state().ActWinImg; }, testsupport::kDesktopMs));
  EXPECT_FALSE(keys.keyDown(platform::keynum::Space));

  // C is the same key on both layouts; the AZERTY "a" key is the US Q key.
  x.key(kC, true);
  EXPECT_TRUE(testsupport::waitUntil([&] { return keys.keyDown(platform::keynum::C); }, testsupport::kDesktopMs));
  x.key(kC, false);
  x.key(kQ, true);
  EXPECT_TRUE(testsupport::waitUntil([&] { return keys.keyDown(12); }, testsupport::kDesktopMs));
  EXPECT_FALSE(keys.keyDown(0));
  x.key(kQ, false);
  EXPECT_TRUE(testsupport::waitUntil([&] { return !keys.keyDown(12) && !keys.keyDown(platform::keynum::C); },
                                     testsupport::kDesktopMs));

  // Escape erases.
  x.tap(kEscape);
  EXPECT_TRUE(testsupport::waitUntil([&] { return !veil.DrapDess(); }, testsupport::kDesktopMs));
  EXPECT_EQ(panel.StTextTaillRect->text(), QStringLiteral("…, …"));

  veil.hide();
  panel.hide();
  Fncts::AinitProg = false;
  Fncts::DrapMenu = false;
}
