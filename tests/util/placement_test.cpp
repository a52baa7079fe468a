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
      {ControlPlace::Fixed, {10, 40, 50, 20}},       {ControlPlace::Bottom, {10, 60, 50, 20}},
      {ControlPlace::BottomRight, {40, 60, 50, 20}}, {ControlPlace::Stretch, {10, 40, 80, 40}},
      {ControlPlace::BottomWide, {10, 60, 80, 20}},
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

// A rectangle followed along each axis, and taken back to the design size
// by the opposite growth (the gallery's drop highlight, placed from where
// it is shown).
TEST(PlaceControls, EachAxisStaysMovesOrGrowsAndComesBack) {
  using A = AxisFollow;
  const QRect design(10, 40, 50, 20);
  const struct {
    A x, y;
    QRect placed; // 30 wider, 20 taller
  } cases[] = {
      {A::Stay, A::Stay, {10, 40, 50, 20}}, {A::Move, A::Stay, {40, 40, 50, 20}}, {A::Grow, A::Stay, {10, 40, 80, 20}},
      {A::Stay, A::Move, {10, 60, 50, 20}}, {A::Stay, A::Grow, {10, 40, 50, 40}}, {A::Grow, A::Move, {10, 60, 80, 20}},
  };
  for (const auto &c : cases) {
    const QRect placed = Followed(design, c.x, c.y, QSize(30, 20));
    EXPECT_EQ(placed, c.placed) << int(c.x) << int(c.y);
    EXPECT_EQ(Followed(placed, c.x, c.y, QSize(-30, -20)), design) << int(c.x) << int(c.y);
  }
}

} // namespace
