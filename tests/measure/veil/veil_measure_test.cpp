// The veil's measurements: the shape's rectangle, its diagonal line and the
// three read-outs, computed from an anchor, a current point and the keys.
#include "measure/veil/VeilShape.h"

#include <gtest/gtest.h>

using veil::computeFrame;
using veil::Frame;
using veil::Geometry;
using veil::ShapeState;

namespace {

enum Keys { None = 0, Alt = 1, Shift = 2, Control = 4 };

struct Case {
  int ax, ay, cx, cy, keys;
  QRect rect;
  QPoint diagFrom, diagTo; // equal: one pixel
  const char *size;
  const char *diag;
  const char *angle;
};

Frame draw(ShapeState &s, Geometry &g, int ax, int ay, int cx, int cy, int keys) {
  s.MemX = qint16(ax);
  s.MemY = qint16(ay);
  s.P_Xnbre = qint16(cx);
  s.P_Ynbre = qint16(cy);
  s.P_DrapCentre = keys & Alt;
  s.P_DrapCarre = keys & Shift;
  s.P_DrapOval = keys & Control;
  s.P_DrapQueDepl = false;
  s.P_DrapQueEff = false;
  return computeFrame(s, g);
}

// The worked examples, then the edge cases that come with them.
const Case kCases[] = {
    {100, 100, 160, 140, None, {100, 100, 61, 41}, {100, 100}, {160, 140}, "61, 41", "73", "-33°"},
    {200, 200, 230, 180, Alt, {170, 180, 61, 41}, {200, 200}, {229, 181}, "61, 41", "73", "33°"},
    {100, 100, 160, 140, Shift, {100, 100, 41, 41}, {100, 100}, {140, 140}, "41, 41", "58", "-45°"},
    {100, 100, 40, 70, Shift, {70, 70, 31, 31}, {100, 100}, {70, 70}, "31, 31", "44", "135°"},
    {300, 300, 100, 302, None, {100, 300, 201, 3}, {300, 300}, {100, 302}, "201, 3", "201", "-180°"},
    {50, 50, 50, 10, None, {50, 10, 1, 41}, {50, 50}, {50, 10}, "1, 41", "41", "90°"},
    {50, 50, 50, 90, None, {50, 50, 1, 41}, {50, 50}, {50, 90}, "1, 41", "41", "-90°"},
    {100, 100, 100, 100, None, {100, 100, 1, 1}, {100, 100}, {100, 100}, "1, 1", "1", "90°"},
    // A click with Shift.
    {100, 100, 100, 100, Shift, {100, 100, 1, 1}, {100, 100}, {100, 100}, "1, 1", "1", "135°"},
    // A short horizontal line still has an angle.
    {100, 100, 101, 100, None, {100, 100, 2, 1}, {100, 100}, {101, 100}, "2, 1", "2", "26°"},
    // Long horizontal lines: right 0°, left 180°.
    {100, 100, 400, 100, None, {100, 100, 301, 1}, {100, 100}, {400, 100}, "301, 1", "301", "0°"},
    {400, 100, 100, 100, None, {100, 100, 301, 1}, {400, 100}, {100, 100}, "301, 1", "301", "180°"},
    // Shift in centre mode: 45° family, odd sizes.
    {200, 200, 150, 260, Alt | Shift, {150, 150, 101, 101}, {200, 200}, {151, 249}, "101, 101", "143", "-135°"},
    // Centre mode with a zero radius reaches one pixel past the centre.
    {200, 200, 230, 200, Alt, {170, 200, 61, 1}, {200, 200}, {229, 201}, "61, 1", "61", "0°"},
    // The oval keeps the rectangle and its diagonal.
    {100, 100, 160, 140, Control, {100, 100, 61, 41}, {100, 100}, {160, 140}, "61, 41", "73", "-33°"},
    // Coordinates outside the window, negative ones included.
    {10, 10, -20, -5, None, {-20, -5, 31, 16}, {10, 10}, {-20, -5}, "31, 16", "35", "153°"},
};

} // namespace

class VeilMeasureTable : public ::testing::TestWithParam<Case> {};

TEST_P(VeilMeasureTable, RectangleDiagonalAndReadOuts) {
  const Case &c = GetParam();
  ShapeState s;
  Geometry g;
  const Frame f = draw(s, g, c.ax, c.ay, c.cx, c.cy, c.keys);
  ASSERT_TRUE(f.drawn);
  EXPECT_EQ(f.rect, c.rect);
  EXPECT_EQ((QRect{g.RectL, g.RectT, g.RectW, g.RectH}), c.rect);
  if (c.diagFrom == c.diagTo && c.rect.size() == QSize(1, 1)) {
    EXPECT_TRUE(f.onePixel);
  } else {
    EXPECT_FALSE(f.onePixel);
    EXPECT_EQ(f.anchor, c.diagFrom);
    EXPECT_EQ(f.diagonalEnd, c.diagTo);
  }
  EXPECT_EQ(f.oval, bool(c.keys & Control));
  EXPECT_EQ(f.readouts.taille, QString::fromUtf8(c.size));
  EXPECT_EQ(f.readouts.diag, QString::fromUtf8(c.diag));
  EXPECT_EQ(f.readouts.angle, QString::fromUtf8(c.angle));
}

INSTANTIATE_TEST_SUITE_P(Examples, VeilMeasureTable, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return "row" + std::to_string(info.index); });

TEST(VeilMeasure, MovingPutsTheFreeCornerOnThePointAndKeepsTheReadOuts) {
  ShapeState s;
  Geometry g;
  const Frame first = draw(s, g, 100, 100, 160, 140, None);
  s.P_Xnbre = 200;
  s.P_Ynbre = 300;
  s.P_DrapQueDepl = true;
  const Frame moved = computeFrame(s, g);
  EXPECT_EQ(s.MemX, 140);
  EXPECT_EQ(s.MemY, 260);
  EXPECT_EQ(moved.rect, QRect(140, 260, 61, 41));
  EXPECT_EQ(moved.anchor, QPoint(140, 260));
  EXPECT_EQ(moved.diagonalEnd, QPoint(200, 300));
  EXPECT_EQ(moved.readouts, first.readouts);
  // A repaint in the move state moves nothing more.
  const Frame again = computeFrame(s, g);
  EXPECT_EQ(again.rect, moved.rect);
  EXPECT_EQ(s.MemX, 140);
}

TEST(VeilMeasure, MovingAShapeDrawnLeftwardsUsesItsLeftCorner) {
  ShapeState s;
  Geometry g;
  draw(s, g, 100, 100, 40, 70, Shift); // square 70,70,31,31 up-left of the anchor
  s.P_Xnbre = 10;
  s.P_Ynbre = 20;
  s.P_DrapQueDepl = true;
  s.P_DrapCarre = false; // the kind drawn is kept while moving
  const Frame moved = computeFrame(s, g);
  EXPECT_EQ(moved.rect, QRect(10, 20, 31, 31));
  EXPECT_EQ(moved.anchor, QPoint(40, 50));
  EXPECT_EQ(moved.readouts.angle, QStringLiteral("135°"));
}

TEST(VeilMeasure, ErasingBlanksTheReadOutsAndForgetsTheRectangle) {
  ShapeState s;
  Geometry g;
  draw(s, g, 100, 100, 160, 140, Alt);
  s.DrapDess = true;
  s.P_DrapQueEff = true;
  const Frame f = computeFrame(s, g);
  EXPECT_FALSE(f.drawn);
  EXPECT_FALSE(s.DrapDess);
  EXPECT_EQ(f.readouts.taille, QStringLiteral("…, …"));
  EXPECT_EQ(f.readouts.diag, QStringLiteral("…"));
  EXPECT_EQ(f.readouts.angle, QStringLiteral("…°"));
  EXPECT_EQ(g.RectW, 0);
  EXPECT_EQ(g.RayonW, 0);
  EXPECT_EQ(s.MemX, 100); // the anchor and the remembered kind stay
  EXPECT_TRUE(g.MemDrCentre);
}

TEST(VeilMeasure, NumbersAndOpacity) {
  EXPECT_EQ(veil::formatNumber(0), QStringLiteral("0"));
  EXPECT_EQ(veil::formatNumber(-32768), QStringLiteral("-32768"));
  EXPECT_EQ(veil::formatNumber(1234567), QStringLiteral("1234567")); // no grouping
  EXPECT_EQ(veil::diagonal(32000, 32000), 45255);                    // 64-bit square sum
  const std::pair<int, int> alphas[] = {{0, 0}, {10, 25}, {50, 127}, {60, 153}, {100, 255}, {29, 73}, {99, 252}};
  for (auto [percent, alpha] : alphas)
    EXPECT_EQ(veil::alphaFromPercent(percent), alpha) << percent;
}
