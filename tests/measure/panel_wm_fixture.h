#pragma once

// The panel's tests under a window manager (openbox unless the test names
// another): the program started on a fresh home with the panel shown
// (startAndShowPanel), the desktop's services faked, and every window of
// the program hidden after the test.

#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"
#include "prefs/WinPref.h"

#include "WindowManagerFixture.h"
#include "panel_startup.h"

#include <QTest>
#include <QTimer>

template <class Base = ::testing::Test> class PanelUnderWindowManager : public testsupport::UnderWindowManager<Base> {
protected:
  explicit PanelUnderWindowManager(testsupport::WindowManager which = testsupport::WindowManager::Openbox)
      : testsupport::UnderWindowManager<Base>(which) {}

  void SetUp() override {
    testsupport::UnderWindowManager<Base>::SetUp();
    if (::testing::Test::HasFatalFailure())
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
    if (WinGalr *gallery = WinGalr::existing())
      gallery->hide();
    if (WinMain *panel = WinMain::existing()) {
      panel->SegButtFront->setChecked(false); // as the hidden veil has it
      panel->TimerQuit->stop();
      panel->hide();
    }
    QTest::qWait(50);
  }

  platform::fakes::FakePlatform fake;
};

using PanelUnderOpenbox = PanelUnderWindowManager<>;
