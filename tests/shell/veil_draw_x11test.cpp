// Under a real X display: the program starts, the veil is shown from the
// panel's veil button, a rectangle is drawn with the mouse, and the panel
// shows its size, diagonal, angle and the pointer's position.
#include "about/WinInfos.h"
#include "app/App.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include "ProgramWindows.h"
#include "TestSupport.h"
#include "WindowManagerFixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using VeilDrawX11 = testsupport::FreshProgram<testsupport::WithoutWindowManager<>>;

TEST_F(VeilDrawX11, DrawARectangleFromThePanel) {
  platform::fakes::FakePlatform fake; // no dialog ever blocks; no key held
  // The first run shows the About window as a modal window: the user
  // closes it at once.
  WinInfos::setModalRunnerForTests([](WinInfos &w) { w.FermeFentr(); });
  const bool fresh = WinMain::existing() == nullptr;
  WinMain &panel = WinMain::get(); // the program's start-up
  WinInfos::setModalRunnerForTests(nullptr);
  if (!fresh) {
    // An earlier test in this process made the panel without the start-up
    // (CTest runs each test alone, where the start-up does run).
    App::get();
    Fncts::AinitProg = true;
    Fncts::DrapMenu = true;
  }
  ASSERT_TRUE(testsupport::waitUntil([] { return Fncts::AinitProg; }, 10000));
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, testsupport::kDesktopMs));

  if (panel.SegButtFront->isChecked()) // the veil button starts released
    QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
  ASSERT_FALSE(panel.SegButtFront->isChecked());
  QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
  WinTransp &veil = WinTransp::get();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
  EXPECT_TRUE(panel.SegButtFront->isChecked());
  EXPECT_EQ(panel.StTextTaillRect->text(), QStringLiteral("…, …"));

  veil.resize(std::max(veil.width(), 220), std::max(veil.height(), 160));
  ASSERT_TRUE(testsupport::waitUntil([&] { return veil.width() >= 200 && veil.height() >= 150; }, 3000));
  QTest::mousePress(&veil, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
  QTest::mouseMove(&veil, QPoint(60, 40));
  QTest::mouseMove(&veil, QPoint(90, 60));
  QTest::mouseRelease(&veil, Qt::LeftButton, Qt::NoModifier, QPoint(90, 60));
  EXPECT_EQ(panel.StTextTaillRect->text(), QStringLiteral("61, 41"));
  EXPECT_EQ(panel.StTextDiagRect->text(), QStringLiteral("73"));
  EXPECT_EQ(panel.StTextAngRect->text(), QStringLiteral("-33°"));
  EXPECT_EQ(panel.StTextCoordMouse->text(), QStringLiteral("90, 60"));

  // The drawn outline is on the window in the shape colour.
  const QImage img = veil.grab().toImage();
  EXPECT_EQ(img.pixelColor(90, 60), panel.WT_RectColor);
  EXPECT_EQ(img.pixelColor(30, 20), panel.WT_RectColor);

  // Escape erases (the veil has the keyboard focus once shown).
  QTest::keyClick(&veil, Qt::Key_Escape);
  EXPECT_EQ(panel.StTextTaillRect->text(), QStringLiteral("…, …"));
  EXPECT_FALSE(veil.DrapDess());

  // A plain click on the pressed veil button hides the veil; it never
  // closes. (A user's click comes after the veil's activation guard.)
  QTest::qWait(100);
  ASSERT_TRUE(testsupport::waitUntil([&] { return Fncts::AinitProg && !veil.TimerDrapWinT->isActive(); }, 3000));
  ASSERT_TRUE(panel.SegButtFront->isChecked());
  QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
  EXPECT_TRUE(testsupport::waitUntil([&] { return !veil.isVisible(); }, 3000));
  EXPECT_EQ(WinTransp::existing(), &veil);
}
