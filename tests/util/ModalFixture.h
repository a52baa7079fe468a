#pragma once

#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include <gtest/gtest.h>

// For routines that may open modal windows: every desktop service faked,
// the interface free at the start, and no modal window left open at the end.
class ModalFixture : public ::testing::Test {
protected:
  platform::fakes::FakePlatform fake;
  void SetUp() override { Fncts::DrapMenu = true; }
  void TearDown() override {
    EXPECT_EQ(Fncts::ModalDepth(), 0);
    Fncts::DrapMenu = false;
  }
};
