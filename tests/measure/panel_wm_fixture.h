#pragma once

// The panel's tests under openbox: the program started on a fresh home with
// the panel shown (startAndShowPanel), the desktop's services faked, and
// every window of the program hidden after the test.

#include "capture/WinCapt.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"
#include "prefs/WinPref.h"

#include "WindowManagerFixture.h"
#include "panel_startup.h"

#include <QTest>
#include <QTimer>

class PanelUnderOpenbox : public testsupport::UnderWindowManager<> {
protected:
  explicit PanelUnderOpenbox(testsupport::WindowManager which = testsupport::WindowManager::Openbox)
      : UnderWindowManager(which) {}
  void SetUp() override {
    UnderWindowManager::SetUp();
    if (HasFatalFailure())
      return;
    WinMain *shown = nullptr;
    startAndShowPanel(shown);
    ASSERT_NE(shown, nullptr);
  }
  void TearDown() override {
    if (WinKey *viewer = WinKey::existing())
      viewer->close();
    if (WinTransp *veil = WinTransp::existing())
      veil->hide();
    if (WinPref *pref = WinPref::existing())
      pref->hide();
    if (WinCapt *editor = WinCapt::existing())
      editor->hide();
    if (WinMain *panel = WinMain::existing()) {
      panel->TimerQuit->stop();
      panel->hide();
    }
    QTest::qWait(50);
  }

  platform::fakes::FakePlatform fake;
};
