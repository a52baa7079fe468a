#pragma once

// The panel's veil controls, shared by their tests with the panel alone
// (tests/measure) and with the shell behind it (tests/shell): the panel
// shown, the veil made and hidden, the veil button released.

#include "panel_fixture.h"

class PanelVeilFixture : public PanelTest {
protected:
  void SetUp() override {
    PanelTest::SetUp();
    veil = &WinTransp::get();
    veil->hide();
    veil->setFullScreenState(false);
    setVeilButton(false);
    panel->show();
  }
  void TearDown() override {
    veil->hide();
    veil->setFullScreenState(false);
    panel->hide();
    PanelTest::TearDown();
  }
  // Shows the veil and lets its activation guard run out, as a user's
  // next click would find it.
  void showVeil() {
    veil->show();
    QTest::qWait(20);
    testsupport::waitUntil([] { return Fncts::AinitProg; }, 2000);
    Fncts::AinitProg = true;
  }
  WinTransp *veil = nullptr;
};
