// The panel's veil button as the shell sets it (the veil button without its
// handler's effects, App::ChgSegButtFront): a shift-click keeps it as it
// was, and an activation or an opacity change of the shown veil presses it.
#include "app/App.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "util/Fncts.h"
#include "util/ScopedValue.h"

#include "../measure/PanelVeilFixture.h"
#include "../measure/VeilWindowFixture.h"
#include "ProgramWindows.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The panel's fixture, the program's other windows deleted first and the
// window the shell had in front forgotten.
class PanelVeilTest : public PanelVeilFixture {
protected:
  void SetUp() override {
    testsupport::deleteProgramWindows();
    PanelVeilFixture::SetUp();
  }
};

using VeilWindowTest = VeilWindowFixture;

TEST_F(PanelVeilTest, ShiftClickOnReleasedButtonLeavesItReleasedAndTheVeilHidden) {
  fake.keys.shiftDown = true;
  click(panel->SegButtFront);
  EXPECT_FALSE(panel->SegButtFront->isChecked());
  EXPECT_FALSE(veil->isVisible());
}

TEST_F(PanelVeilTest, ShiftClickOnPressedButtonSwitchesFullScreenAndBack) {
  showVeil();
  setVeilButton(true);
  fake.keys.shiftDown = true;
  click(panel->SegButtFront);
  // The desktop carries the switch out a moment later.
  EXPECT_TRUE(testsupport::waitUntil([&] { return veil->fullScreenState(); }, 3000));
  EXPECT_TRUE(panel->SegButtFront->isChecked());
  EXPECT_TRUE(veil->isVisible());
  // The size limits follow once the desktop has made the veil full screen.
  EXPECT_TRUE(testsupport::waitUntil(
      [&] {
        return veil->minimumSize() == veil->screen()->geometry().size() && veil->maximumSize() == veil->minimumSize();
      },
      3000))
      << veil->minimumSize().width() << "x" << veil->minimumSize().height();
  EXPECT_TRUE(veil->isFullScreen());

  click(panel->SegButtFront);
  EXPECT_TRUE(testsupport::waitUntil([&] { return !veil->fullScreenState(); }, 3000));
  EXPECT_TRUE(panel->SegButtFront->isChecked());
  EXPECT_TRUE(veil->isVisible());
  EXPECT_EQ(veil->minimumSize(), QSize(72, 64));
  EXPECT_EQ(veil->maximumSize(), QSize(32000, 32000));
}

TEST_F(PanelVeilTest, ActivationDuringTheVeilGuardGivesTheFrontBackOnlyToAVisibleVeil) {
  Fncts::AinitProg = false;
  veil->TimerDrapWinT->setSingleShot(true);
  veil->TimerDrapWinT->start(1000);
  panel->Event_Activated();
  EXPECT_FALSE(veil->isVisible());
  EXPECT_FALSE(panel->SegButtFront->isChecked());

  veil->show();
  veil->TimerDrapWinT->start(1000);
  panel->Event_Activated();
  EXPECT_TRUE(panel->SegButtFront->isChecked());
  veil->TimerDrapWinT->stop();
}

TEST_F(VeilWindowTest, OpacityChangePressesTheVeilButtonOnlyForAVisibleVeilInFront) {
  App &app = App::get();
  ScopedValue front(app.AppIsFront, true);
  panel.SegButtFront->setChecked(false);
  veil.TranspWin(40); // hidden: left alone
  EXPECT_FALSE(panel.SegButtFront->isChecked());
  showVeil();
  panel.SegButtFront->setChecked(false);
  veil.TranspWin(40);
  EXPECT_TRUE(panel.SegButtFront->isChecked());
  app.AppIsFront = false; // another application in front
  panel.SegButtFront->setChecked(false);
  veil.TranspWin(40);
  EXPECT_FALSE(panel.SegButtFront->isChecked());
}

TEST_F(VeilWindowTest, ActivationGuard) {
  showVeil();
  Fncts::AinitProg = false;
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&veil, &activate);
  EXPECT_FALSE(veil.TimerDrapWinT->isActive()); // before start-up: nothing
  panel.SegButtFront->setChecked(false);
  Fncts::AinitProg = true;
  QCoreApplication::sendEvent(&veil, &activate);
  EXPECT_FALSE(Fncts::AinitProg);
  EXPECT_TRUE(veil.TimerDrapWinT->isActive());
  EXPECT_TRUE(panel.SegButtFront->isChecked());
  EXPECT_TRUE(testsupport::waitUntil([] { return Fncts::AinitProg; }, 2000));
  EXPECT_FALSE(veil.TimerDrapWinT->isActive());
  Fncts::AinitProg = false;
}

} // namespace
