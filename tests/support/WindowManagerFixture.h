#pragma once

// The fixture of the X tests that run under a window manager: the display,
// the window manager asked for (openbox unless the test names another),
// started for the test when the display has none of that kind, and a test
// that stops at once when that window manager does not manage the display.
// Base is the fixture the test builds on besides (::testing::Test, or one
// of the program's own fixtures).

#include "XSession.h"

#include <gtest/gtest.h>

namespace testsupport {

template <class Base = ::testing::Test> class UnderWindowManager : public Base {
protected:
  explicit UnderWindowManager(WindowManager which = WindowManager::Openbox) : wm{x, which} {}

  void SetUp() override {
    Base::SetUp();
    if (::testing::Test::HasFatalFailure())
      return;
    ASSERT_TRUE(x.isOpen()) << "no X display";
    ASSERT_TRUE(wm.running()) << qPrintable(wm.name()) << " does not manage the display";
  }

  XSession x;
  ScopedWindowManager wm;
};

} // namespace testsupport
