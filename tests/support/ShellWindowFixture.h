#pragma once

// For the tests of one of the shell's main windows (they link qv_test_shell:
// the whole program, the shell in place).

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "app/SharedResources.h"
#include "measure/WinMain.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// One window of the shell without the program's start: every desktop
// service faked, a scratch folder, the file types, the menu bar and the
// panel (built without its opening) made, the interface free. The shared
// sounds are forgotten on both sides of each test: the ones loaded under an
// earlier test belong to its fakes.
class ShellWindowFixture : public ::testing::Test {
protected:
  platform::fakes::FakePlatform fake;
  QTemporaryDir dir;

  void SetUp() override {
    sharedresources::resetForTests();
    Fncts::ResetPlayTForTests();
    FileTypes::Initialize();
    (void)MenuBar1::get();
    (void)WinMain::getWithoutOpening();
    // The poller off, as at a start: a worker waits for it to be.
    App::get().TimerActOff();
    ASSERT_TRUE(testsupport::waitUntil([] { return !App::get().TimerActIsOn(); }, 5000));
    Fncts::DrapMenu = true;
  }
  void TearDown() override {
    sharedresources::resetForTests();
    Fncts::ResetPlayTForTests();
  }
};
