#include "QtPrint.h"
#include "util/ControlPlacement.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(PlaceControls, EachLineFollowsAGrownWindowAsItSays) {
  struct Case {
    ControlPlace::Follow follow;
    QRect placed; // for a window 30 wider and 20 taller than its design
  } cases[] = {
      {ControlPlace::Fixed, {10, 40, 50, 20}},
      {ControlPlace::Bottom, {10, 60, 50, 20}},
      {ControlPlace::BottomRight, {40, 60, 50, 20}},
      {ControlPlace::Stretch, {10, 40, 80, 40}},
  };
  QWidget window;
  for (const Case &c : cases) {
    QWidget control(&window);
    PlaceControls({{&control, {10, 40, 50, 20}, c.follow}, {nullptr, {1, 2, 3, 4}}}, QSize(30, 20));
    EXPECT_EQ(control.geometry(), c.placed) << int(c.follow);
    PlaceControls({{&control, {10, 40, 50, 20}, c.follow}});
    EXPECT_EQ(control.geometry(), QRect(10, 40, 50, 20)) << "at the design size " << int(c.follow);
  }
}

} // namespace
