#pragma once

// For the tests of one main window linked without the shell (no shell
// behind the window's requests: App::shell() null).

#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "app/SharedResources.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// One window without the program's start: every desktop service faked, a
// scratch folder, the file types and the menu bar made, the interface free.
// The shared sounds are forgotten on both sides of each test: the ones
// loaded under an earlier test belong to its fakes.
class WindowFixture : public ::testing::Test {
protected:
  platform::fakes::FakePlatform fake;
  QTemporaryDir dir;

  void SetUp() override {
    sharedresources::resetForTests();
    Fncts::ResetPlayTForTests();
    FileTypes::Initialize();
    (void)MenuBar1::get();
    Fncts::DrapMenu = true;
  }
  void TearDown() override {
    sharedresources::resetForTests();
    Fncts::ResetPlayTForTests();
  }
};
