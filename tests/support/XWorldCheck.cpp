// Linked into every executable of X tests: a test that asks for no
// window-manager world (the fixtures of WindowManagerFixture.h, or a
// ScopedWindowManager of its own) fails, since it would run on whatever an
// earlier test, or a window manager that died, left on the display.
#include "XSession.h"

#include <gtest/gtest.h>

namespace {

class EveryTestStatesItsWorld : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo &) override { before_ = testsupport::worldsStated(); }
  void OnTestEnd(const ::testing::TestInfo &test) override {
    if (testsupport::worldsStated() == before_ && !test.result()->Skipped() && !test.result()->Failed())
      ADD_FAILURE() << "an X test that states no window-manager world: give it testsupport::UnderWindowManager "
                       "or WithoutWindowManager (WindowManagerFixture.h)";
  }
  int before_ = 0;
};

[[maybe_unused]] const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new EveryTestStatesItsWorld);
  return true;
}();

} // namespace
