/*
 * The crop frame is driven here without a window: presses, drags, keys, ticks and timer events are
 * plain calls, and the returned steps say what the window would do about cursor, timer and
 * repainting. A frame is an anchor corner (OrgX, OrgY) and a moving corner (RectX, RectY) in
 * either order, and a view is the shown picture's size and centre. ActCanvImg holds the mode
 * between calls: 0 for none, 1 for the hand, 2 for a new frame. A press decides what the following
 * drags move, and the last test turns frames into source pixels.
 */
#include "capture/plain/CropFrame.h"
#include "platform/KeyState.h"
#include "platform/fakes/FakePlatform.h"

#include <gtest/gtest.h>

namespace {

using cropframe::Frame;
using cropframe::View;
using Timer = cropframe::Steps::Timer;
namespace keynum = platform::keynum;

// The corners are taken as given and not sorted, so a reversed frame can be built. Values must fit
// 16 bits. The result is a whole new frame, so assigning it also replaces the mode, which tests
// set again afterwards.
Frame frame(int ox, int oy, int rx, int ry) {
  Frame f;
  f.OrgX = qint16(ox);
  f.OrgY = qint16(oy);
  f.RectX = qint16(rx);
  f.RectY = qint16(ry);
  return f;
}

// A 400 x 300 picture centred on (300, 250): it covers 100..500 x 100..400.
View view400() {
  View v;
  v.destW = 400;
  v.destH = 300;
  v.coeffDpi = 1;
  v.canvX = 300;
  v.canvY = 250;
  return v;
}

// Codes go clockwise from the top left: 1 to 4 for corners, 5 to 8 for sides from the top, 9
// inside, 0 for no hit. They follow the place on the screen, not the anchor. The flags say which
// line was hit: one turns false when the hit is on the moving corner's line of that axis, and
// stays true otherwise, even with no hit.
TEST(CropFrameHit, CornersSidesInsideAndTheAnchorFlags) {
  struct Case {
    Frame f;
    int x, y, code;
    bool ox, oy;
  } cases[] = {
      // Anchor top-left (100,100), moving corner (200,150).
      {frame(100, 100, 200, 150), 100, 100, 1, true, true},
      {frame(100, 100, 200, 150), 200, 100, 2, false, true},
      {frame(100, 100, 200, 150), 200, 150, 3, false, false},
      {frame(100, 100, 200, 150), 100, 150, 4, true, false},
      {frame(100, 100, 200, 150), 150, 100, 5, true, true},
      {frame(100, 100, 200, 150), 200, 125, 6, false, true},
      {frame(100, 100, 200, 150), 150, 150, 7, true, false},
      {frame(100, 100, 200, 150), 100, 125, 8, true, true},
      {frame(100, 100, 200, 150), 150, 125, 9, true, true},
      // Three points away still hits, four do not; the band ends 3 beyond.
      {frame(100, 100, 200, 150), 97, 125, 8, true, true},
      {frame(100, 100, 200, 150), 96, 125, 0, true, true},
      {frame(100, 100, 200, 150), 150, 97, 5, true, true},
      {frame(100, 100, 200, 150), 97, 97, 1, true, true},
      {frame(100, 100, 200, 150), 100, 154, 0, true, true},
      {frame(100, 100, 200, 150), 300, 300, 0, true, true},
      // The inside starts more than 3 points from every line.
      {frame(100, 100, 200, 150), 104, 125, 9, true, true},
      {frame(100, 100, 200, 150), 103, 125, 8, true, true},
      // Reversed: anchor bottom-right; the moving corner's lines flag false.
      {frame(200, 150, 100, 100), 100, 100, 1, false, false},
      {frame(200, 150, 100, 100), 200, 150, 3, true, true},
      {frame(200, 150, 100, 100), 150, 100, 5, true, false},
      // Narrower than 8 points: the anchor's line wins where both reach.
      {frame(100, 100, 105, 150), 102, 125, 8, true, true},
      {frame(100, 100, 105, 150), 103, 125, 8, true, true},
      {frame(100, 100, 105, 150), 104, 125, 6, false, true},
      {frame(105, 100, 100, 150), 102, 125, 6, true, true},
      // Anchor and moving line together: the anchor's line is the right side.
      {frame(100, 100, 100, 150), 100, 125, 6, true, true},
      {frame(100, 100, 200, 100), 150, 100, 7, true, true},
  };
  for (const Case &k : cases) {
    // Both flags start as the opposite of what is expected, so the call has to set them itself,
    // also when it hits nothing.
    bool ox = !k.ox, oy = !k.oy;
    EXPECT_EQ(k.f.RetSelRectCrop(k.x, k.y, ox, oy), k.code)
        << k.f.OrgX << "," << k.f.OrgY << "-" << k.f.RectX << "," << k.f.RectY << " at " << k.x << "," << k.y;
    EXPECT_EQ(ox, k.ox) << k.x << "," << k.y;
    EXPECT_EQ(oy, k.oy) << k.x << "," << k.y;
  }
}

TEST(CropFrameHit, CursorsOfTheCodes) {
  // The index is the cursor code. Codes 0 to 9 are those of the hit test; 10 is the open hand, 11
  // the hand while it drags and 12 the finger shown off the picture.
  const Qt::CursorShape shapes[] = {
      Qt::ArrowCursor,    Qt::SizeFDiagCursor,  Qt::SizeBDiagCursor,   Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
      Qt::SizeVerCursor,  Qt::SizeHorCursor,    Qt::SizeVerCursor,     Qt::SizeHorCursor,   Qt::SizeAllCursor,
      Qt::OpenHandCursor, Qt::ClosedHandCursor, Qt::PointingHandCursor};
  for (int code = 0; code <= 12; ++code)
    EXPECT_EQ(cropframe::cursorShape(code), shapes[code]) << code;
}

// The checks build on each other: the canvas must be enabled, the pointer inside its edges and a
// picture present before the mode counts. The picture spans 100 to 500 across, yet x = 100 gives
// the finger, as its border does not belong to it.
TEST(CropFrameHit, CursorForAPointFollowsModeFrameAndPicture) {
  const QSize canvas(670, 394);
  const View v = view400();
  Frame f;
  f.erase();
  EXPECT_EQ(f.cursorFor(150, 150, true, canvas, v), 0) << "no frame, no mode";
  f.ActCanvImg = 2;
  EXPECT_EQ(f.cursorFor(150, 150, true, canvas, v), 9) << "new-frame mode";
  f.ActCanvImg = 1;
  EXPECT_EQ(f.cursorFor(150, 150, true, canvas, v), 10) << "hand over the picture";
  EXPECT_EQ(f.cursorFor(50, 50, true, canvas, v), 12) << "hand off the picture";
  EXPECT_EQ(f.cursorFor(100, 150, true, canvas, v), 12) << "the picture's border is off it";
  EXPECT_EQ(f.cursorFor(150, 150, false, canvas, v), 0) << "disabled canvas";
  EXPECT_EQ(f.cursorFor(0, 150, true, canvas, v), 0) << "on the canvas edge";
  EXPECT_EQ(f.cursorFor(150, 150, true, canvas, View()), 0) << "no picture";
  f = frame(100, 100, 200, 150);
  // The mode alone would give 9 here, but an existing frame comes first: the point is its moving
  // corner, code 3.
  f.ActCanvImg = 2;
  EXPECT_EQ(f.cursorFor(200, 150, true, canvas, v), 3) << "with a frame, the hit code";
}

class KeyModes : public ::testing::Test {
protected:
  // Held keys are set here, apart from the text passed to keyDown: arrows have no text and are
  // read from this state.
  platform::fakes::FakeKeyState keys;
  View v = view400();
  Frame f;
  QPoint onPicture{150, 150};
  void SetUp() override { f.erase(); }
};

TEST_F(KeyModes, SpaceEntersHandModeOnceAndTheTimerEndsIt) {
  cropframe::Steps s = f.keyDown(" ", keys, 1000, v, onPicture);
  EXPECT_EQ(f.ActCanvImg, 1);
  EXPECT_EQ(s.cursor, 10);
  EXPECT_EQ(s.timer, Timer::Start);
  EXPECT_TRUE(s.handled);
  // Auto-repeat: under 18 ticks apart, the timer only starts again.
  s = f.keyDown(" ", keys, 1005, v, QPoint(10, 10));
  EXPECT_EQ(s.timer, Timer::Restart);
  // A cursor of -1 means leave it as it is, so the pointer's new place off the picture changes
  // nothing during auto-repeat.
  EXPECT_EQ(s.cursor, -1);
  int cursor = -1;
  // The timer is what notices the release: while space is down it returns true to be started
  // again, and afterwards it ends the mode and gives the cursor for the pointer's place.
  keys.keysDown = {keynum::Space};
  EXPECT_TRUE(f.timerFired(keys, onPicture, true, QSize(670, 394), v, cursor)) << "still held: again";
  EXPECT_EQ(f.ActCanvImg, 1);
  keys.keysDown.clear();
  EXPECT_FALSE(f.timerFired(keys, onPicture, true, QSize(670, 394), v, cursor));
  EXPECT_EQ(f.ActCanvImg, 0);
  EXPECT_EQ(cursor, 0);
  // Off the picture the hand shows the finger.
  s = f.keyDown(" ", keys, 1100, v, QPoint(10, 10));
  EXPECT_EQ(s.cursor, 12);
}

TEST_F(KeyModes, TheKeyModesWaitMoreThanEighteenTicksAfterAnyKey) {
  // There is no frame for the arrow to move, but the key still sets the time from which the wait
  // is counted: 1018 - 1000 = 18 is not yet enough.
  keys.keysDown = {keynum::Right};
  f.keyDown("", keys, 1000, v, onPicture);
  keys.keysDown.clear();
  f.keyDown(" ", keys, 1018, v, onPicture);
  EXPECT_EQ(f.ActCanvImg, 0) << "18 ticks after an arrow";
  f.ActCanvImg = 0;
  // The time is put back so that the gap is 1019 - 1000 = 19 and is not counted from the space
  // refused at 1018.
  f.TpDerTicks = 1000;
  f.keyDown(" ", keys, 1019, v, onPicture);
  EXPECT_EQ(f.ActCanvImg, 1) << "19 ticks after";
  const cropframe::Steps s = f.keyDown("C", keys, 1100, v, onPicture);
  EXPECT_EQ(f.ActCanvImg, 2) << "C in either case";
  EXPECT_EQ(s.cursor, 9);
  EXPECT_EQ(s.timer, Timer::Start);
  // C starts a new frame only where there is none, so with this one it leads to mode 0 and not to
  // 2.
  f = frame(100, 100, 200, 150);
  f.ActCanvImg = 1;
  f.keyDown("c", keys, 2000, v, onPicture);
  EXPECT_EQ(f.ActCanvImg, 0) << "C with a frame ends every mode";
}

TEST_F(KeyModes, ArrowsMoveTheFrameOrWithSpaceThePicture) {
  f = frame(100, 100, 200, 150);
  keys.keysDown = {keynum::Right, keynum::Down};
  cropframe::Steps s = f.keyDown("", keys, 1000, v, onPicture);
  EXPECT_EQ(QRect(QPoint(f.OrgX, f.OrgY), QPoint(f.RectX, f.RectY)), QRect(QPoint(101, 101), QPoint(201, 151)));
  EXPECT_TRUE(s.repaint);
  // Shift makes the step 10 points instead of 1: 101 becomes 91 and 201 becomes 191.
  keys.shiftDown = true;
  keys.keysDown = {keynum::Left};
  f.keyDown("", keys, 1001, v, onPicture);
  EXPECT_EQ(f.OrgX, 91);
  EXPECT_EQ(f.RectX, 191) << "the size stays";
  keys.keysDown = {keynum::Left, keynum::Right};
  s = f.keyDown("", keys, 1002, v, onPicture);
  EXPECT_FALSE(s.repaint) << "left and right cancel";
  keys.shiftDown = false;
  // Space held with an arrow enters hand mode at once, though the last key was one tick ago: the
  // wait applies to space typed alone. The arrow then moves the picture's centre from 250 to 249
  // and leaves the frame at 101.
  keys.keysDown = {keynum::Space, keynum::Up};
  f.keyDown("", keys, 1003, v, onPicture);
  EXPECT_EQ(f.ActCanvImg, 1);
  EXPECT_EQ(v.canvY, 249) << "the picture moves";
  EXPECT_EQ(f.OrgY, 101);
}

TEST_F(KeyModes, TabGoesOnAndOtherKeysAreTakenEvenWithoutAPicture) {
  View none;
  // Tab is reported as not handled so that it can still move the focus.
  EXPECT_FALSE(f.keyDown("\t", keys, 1000, none, onPicture).handled);
  EXPECT_TRUE(f.keyDown("a", keys, 1100, none, onPicture).handled);
  EXPECT_TRUE(f.keyDown(" ", keys, 1200, none, onPicture).handled);
  EXPECT_EQ(f.ActCanvImg, 0) << "no picture: no mode";
  EXPECT_EQ(f.TpDerTicks, 1200);
}

TEST_F(KeyModes, NewFrameFromThePressWithItsThreePointMinimum) {
  f.ActCanvImg = 2;
  // The press puts both corners at (50, 60), which may lie off the picture, and stops the timer,
  // which could otherwise end the mode in the middle of the drag.
  cropframe::Steps s = f.mouseDown(50, 60, v);
  EXPECT_EQ(s.timer, Timer::Stop);
  EXPECT_TRUE(f.exists());
  EXPECT_EQ(f.sizeText(), "0 x 0");
  EXPECT_TRUE(s.writeSize);
  EXPECT_TRUE(s.enableMenus);
  f.mouseDrag(51, 61, v);
  EXPECT_EQ(f.sizeText(), "3 x 3");
  // One point left of the anchor is too near, so the side is set three points away in that
  // direction: 50 - 3 = 47.
  f.mouseDrag(49, 59, v);
  EXPECT_EQ(f.RectX, 47) << "on the side of the drag";
  f.mouseDrag(170, 105, v);
  EXPECT_EQ(f.sizeText(), "120 x 45");
  f.mouseUp(170, 105, keys, true, QSize(670, 394), v);
  EXPECT_EQ(f.ActCanvImg, 0) << "one frame per C";
  // Outside new-frame mode a press without a frame grabs nothing.
  Frame g;
  g.erase();
  g.mouseDown(50, 60, v);
  g.mouseDrag(90, 90, v);
  EXPECT_FALSE(g.exists());
}

TEST_F(KeyModes, AMovingSideKeepsThreePointsFromTheAnchor) {
  f = frame(100, 100, 150, 150);
  f.mouseDown(150, 125, v); // the right side
  ASSERT_EQ(f.NoHitRect, 3);
  // The anchor is at 100. A pointer at 101 is pushed out to 103 and one at 99 to 97; exactly on
  // the anchor the side goes right. From three points away the side follows the pointer.
  const std::pair<int, int> steps[] = {{103, 103}, {102, 103}, {101, 103}, {100, 103},
                                       {99, 97},   {98, 97},   {97, 97},   {90, 90}};
  for (const auto &[pointer, side] : steps) {
    f.mouseDrag(pointer, 125, v);
    EXPECT_EQ(f.RectX, side) << pointer;
  }
}

TEST_F(KeyModes, GrabbingACornerMakesTheOppositeOneTheAnchor) {
  f = frame(100, 100, 200, 150);
  // The grabbed corner must be the moving one, since a drag changes that alone. The corners
  // therefore swap roles: (200, 150) becomes the anchor and the other jumps to the pointer at
  // (101, 101).
  cropframe::Steps s = f.mouseDown(101, 101, v); // the anchor's own corner
  EXPECT_TRUE(s.tic);
  EXPECT_EQ(f.NoHitRect, 1);
  EXPECT_EQ(QPoint(f.OrgX, f.OrgY), QPoint(200, 150));
  EXPECT_EQ(QPoint(f.RectX, f.RectY), QPoint(101, 101));
  // A side: the opposite side becomes the anchor's, the other axis stays.
  f = frame(100, 100, 200, 150);
  f.mouseDown(101, 125, v);
  EXPECT_EQ(f.NoHitRect, 3);
  EXPECT_EQ(f.OrgX, 200);
  EXPECT_EQ(f.RectX, 101);
  EXPECT_EQ(f.OrgY, 100);
  // Inside: the whole frame follows the pointer.
  f = frame(100, 100, 200, 150);
  f.mouseDown(150, 125, v);
  EXPECT_EQ(f.NoHitRect, 4);
  // The move is the pointer's way since the press, 160 - 150 = 10 and 120 - 125 = -5, added to
  // both corners.
  f.mouseDrag(160, 120, v);
  EXPECT_EQ(QRect(QPoint(f.OrgX, f.OrgY), QPoint(f.RectX, f.RectY)), QRect(QPoint(110, 95), QPoint(210, 145)));
}

TEST_F(KeyModes, HandModeDragsThePictureFromAPressOnIt) {
  f.ActCanvImg = 1;
  cropframe::Steps s = f.mouseDown(200, 200, v);
  EXPECT_TRUE(s.tic);
  EXPECT_EQ(s.cursor, 11);
  // The centre moves by the same way as the pointer, +30 and -10, from (300, 250) to (330, 240).
  f.mouseDrag(230, 190, v);
  EXPECT_EQ(QPoint(v.canvX, v.canvY), QPoint(330, 240));
  s = f.mouseDown(20, 20, v);
  EXPECT_FALSE(s.tic);
  EXPECT_EQ(s.cursor, 12);
  f.mouseDrag(60, 60, v);
  EXPECT_EQ(QPoint(v.canvX, v.canvY), QPoint(330, 240)) << "a press off the picture moves nothing";
  keys.keysDown = {keynum::Space};
  f.mouseUp(60, 60, keys, true, QSize(670, 394), v);
  EXPECT_EQ(f.ActCanvImg, 1) << "hand mode lasts while space is held";
}

// At 100 % the picture starts at 100, so a frame from 150 to 250 begins at source pixel 150 - 100
// + 1 = 51 and is 100 - 2 = 98 wide, its lines left out. Zoom divides these numbers, while screen
// scaling and a negative coeffDim, a divisor, multiply them. Two points of width leave nothing, so
// the crop is not ok.
TEST(CropGeometry, FramesZoomsCoefficientsAndEdges) {
  struct Case {
    const char *what;
    View v;
    Frame f;
    double coeffDim, echAff;
    int srcW, srcH;
    bool ok;
    QRect source;
    QPoint centre;
  };
  View zoom2 = view400();
  zoom2.destW = 800;
  zoom2.destH = 600;
  View dpi2 = zoom2;
  dpi2.coeffDpi = 2;
  // Going back from 2 shown points at 50 % gives 4 source pixels where there are 3, so the result
  // must be cut to the source.
  View tiny; // a 3 x 3 source at 50 %: shown 2 x 2 (1.5 rounded up)
  tiny.destW = tiny.destH = 2;
  tiny.canvX = tiny.canvY = 50;
  const Case cases[] = {
      {"100 %", view400(), frame(150, 120, 250, 220), 1, 1, 400, 300, true, {51, 21, 98, 98}, {200, 170}},
      {"reversed", view400(), frame(250, 220, 150, 120), 1, 1, 400, 300, true, {51, 21, 98, 98}, {200, 170}},
      {"200 %", zoom2, frame(150, 120, 250, 220), 1, 2, 400, 300, true, {125, 85, 49, 49}, {200, 170}},
      {"dpi x2", dpi2, frame(150, 120, 250, 220), 1, 1, 800, 600, true, {102, 42, 196, 196}, {200, 170}},
      {"size /2", view400(), frame(150, 120, 250, 220), -2, 1, 800, 600, true, {102, 42, 196, 196}, {200, 170}},
      {"beyond every side", view400(), frame(50, 50, 600, 500), 1, 1, 400, 300, true, {0, 0, 400, 300}, {300, 250}},
      {"partly left", view400(), frame(50, 120, 250, 220), 1, 1, 400, 300, true, {0, 21, 149, 98}, {175, 170}},
      {"beside", view400(), frame(520, 120, 600, 220), 1, 1, 400, 300, false, {}, {}},
      {"3 points wide", view400(), frame(150, 120, 153, 220), 1, 1, 400, 300, true, {51, 21, 1, 98}, {152, 170}},
      {"2 points wide", view400(), frame(150, 120, 152, 220), 1, 1, 400, 300, false, {}, {}},
      {"one-pixel overrun", tiny, frame(40, 40, 60, 60), 1, 0.5, 3, 3, true, {0, 0, 3, 3}, {50, 50}},
  };
  for (const Case &k : cases) {
    const cropframe::Crop c = cropframe::cropGeometry(k.f, k.v, k.coeffDim, k.echAff, k.srcW, k.srcH);
    EXPECT_EQ(c.ok, k.ok) << k.what;
    if (!k.ok)
      continue;
    EXPECT_EQ(c.source, k.source) << k.what;
    EXPECT_EQ(QPoint(c.canvX, c.canvY), k.centre) << k.what;
    // The right edge of a QRect is its last pixel, so srcW - 1 is the furthest that can be read.
    EXPECT_LE(c.source.right(), k.srcW - 1) << k.what;
    EXPECT_LE(c.source.bottom(), k.srcH - 1) << k.what;
  }
}

} // namespace
