#pragma once

// The fixture of every X test: the display, in the window-manager world the
// test asks for (openbox unless it names another, or none), made so
// whatever an earlier test or a window manager that died left on it, and a
// test that stops at once when the world could not be made. Base is the
// fixture the test builds on besides (::testing::Test, or one of the
// program's own fixtures).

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
    ASSERT_TRUE(wm.inPlace()) << qPrintable(wm.name()) << ": " << qPrintable(wm.why());
  }

  XSession x;
  ScopedWindowManager wm;
};

// The X tests that run with no window manager at all.
template <class Base = ::testing::Test> class WithoutWindowManager : public UnderWindowManager<Base> {
protected:
  WithoutWindowManager() : UnderWindowManager<Base>(WindowManager::None) {}
};

} // namespace testsupport
