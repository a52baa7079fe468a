#pragma once

// For the tests of one of the shell's main windows (they link qv_test_shell:
// the whole program, the shell in place).

#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "app/SharedResources.h"
#include "measure/WinMain.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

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
    Fncts::DrapMenu = true;
  }
  void TearDown() override {
    sharedresources::resetForTests();
    Fncts::ResetPlayTForTests();
  }
};
