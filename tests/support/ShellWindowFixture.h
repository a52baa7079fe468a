#pragma once

// For the tests of one of the shell's main windows (they link qv_test_shell:
// the whole program, the shell in place).

#include "app/App.h"
#include "measure/WinMain.h"

#include "TestSupport.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

// One window of the shell without the program's start: the window's
// fixture (WindowFixture.h) with the panel (built without its opening)
// made and the poller off.
class ShellWindowFixture : public WindowFixture {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    (void)WinMain::getWithoutOpening();
    // The poller off, as at a start: a worker waits for it to be.
    App::get().TimerActOff();
    ASSERT_TRUE(testsupport::waitUntil([] { return !App::get().TimerActIsOn(); }, 5000));
    Fncts::DrapMenu = true;
  }
};
