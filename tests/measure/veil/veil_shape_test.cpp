// The veil's shape editing: mouse, keys, the space bar's move mode and its
// debounce, the arrows, erasing; through the key-state and tick fakes.
#include "measure/veil/VeilShape.h"
#include "platform/fakes/FakePlatform.h"

#include <gtest/gtest.h>

using namespace platform::keynum;

namespace {

// Records what the editor asks of its window.
struct RecordingHost final : veil::ShapeHost {
  int repaints = 0;
  veil::Readouts readouts;
  QStringList coords;
  QList<int> cursors;
  int tics = 0;
  bool buttonSelected = true;
  // No real timer stands behind this flag: it never runs out by itself, and tests call
  // TimerKeyDown_Action() in place of a timeout.
  bool timerOn = false;
  int timerStarts = 0;

  void shapeRepaint(const veil::Frame &, const veil::Frame &) override { ++repaints; }
  void writeReadouts(const veil::Readouts &r) override { readouts = r; }
  void writeCoord(const QString &text) override { coords << text; }
  void setCursorCode(int code) override { cursors << code; }
  void playTic() override { ++tics; }
  bool veilButtonSelected() const override { return buttonSelected; }
  bool keyTimerSingle() const override { return timerOn; }
  void keyTimerSingleShot() override {
    timerOn = true;
    ++timerStarts;
  }
  void keyTimerOff() override { timerOn = false; }
};

// Members are built in the order declared, so the fake platform and the host exist before the
// editor that is given the host, and outlive it.
class VeilShapeTest : public ::testing::Test {
protected:
  platform::fakes::FakePlatform fake;
  RecordingHost host;
  veil::ShapeEditor ed{host};

  // The erase already asks for one repaint, so counts start from there; later tests compare with a
  // value saved beforehand.
  void SetUp() override { ed.erase(); }

  // Modifiers set in the fake before the call hold for all three events, and no tick passes during
  // them.
  void drag(int ax, int ay, int cx, int cy) {
    ed.Event_MouseDown(qint16(ax), qint16(ay));
    ed.Event_MouseDrag(qint16(cx), qint16(cy));
    ed.Event_MouseUp(qint16(cx), qint16(cy));
  }
  // A key event with the key held in the fake state while it is handled.
  void key(const QString &text, int keyNumber = -1) {
    // With the default -1 only the text is sent, and the held keys are whatever the test has put
    // in keysDown.
    if (keyNumber >= 0)
      fake.keys.keysDown.insert(keyNumber);
    ed.Event_KeyDown(text);
    // The key is up again on return; a test that needs it held longer inserts it itself.
    if (keyNumber >= 0)
      fake.keys.keysDown.remove(keyNumber);
  }
  QRect rect() const { return ed.frame().rect; }
};

} // namespace

TEST_F(VeilShapeTest, OpensErasedWithWaitingReadOuts) {
  EXPECT_FALSE(ed.state().DrapDess);
  EXPECT_FALSE(ed.frame().drawn);
  EXPECT_EQ(host.readouts, veil::waitingReadouts());
}

TEST_F(VeilShapeTest, PressDragReleaseDrawsARectangleAndWritesCoordinates) {
  ed.Event_MouseDown(100, 100);
  EXPECT_TRUE(ed.state().MouseDwn);
  EXPECT_TRUE(ed.state().DrapDess);
  EXPECT_TRUE(ed.frame().onePixel); // the first paint is one pixel
  ed.Event_MouseDrag(130, 120);
  ed.Event_MouseUp(160, 140);
  EXPECT_FALSE(ed.state().MouseDwn);
  // Both end pixels count: 160 - 100 + 1 = 61 and 140 - 100 + 1 = 41.
  EXPECT_EQ(rect(), QRect(100, 100, 61, 41));
  EXPECT_EQ(host.readouts.taille, QStringLiteral("61, 41"));
  // Negative because the line runs downwards from the anchor; the fraction of the angle is
  // dropped.
  EXPECT_EQ(host.readouts.angle, QStringLiteral("-33°"));
  EXPECT_EQ(host.coords, (QStringList{"100, 100", "130, 120", "160, 140"}));
  EXPECT_EQ(host.repaints, 1 + 3); // the opening's erase, then one per event
}

TEST_F(VeilShapeTest, ModifiersAreReadAtEachEvent) {
  ed.Event_MouseDown(200, 200);
  fake.keys.altDown = true; // from the centre
  ed.Event_MouseDrag(230, 180);
  // The anchor is now the centre, with reaches of 30 and 20: left 200 - 30 = 170, top 200 - 20 =
  // 180, sides 2 * 30 + 1 and 2 * 20 + 1.
  EXPECT_EQ(rect(), QRect(170, 180, 61, 41));
  fake.keys.altDown = false;
  fake.keys.shiftDown = true; // square, from the corner again
  ed.Event_MouseDrag(260, 230);
  // The shorter reach sets the side: 60 across and 30 down give 30 + 1 = 31.
  EXPECT_EQ(rect(), QRect(200, 200, 31, 31));
  fake.keys.shiftDown = false;
  fake.keys.controlDown = true; // oval
  ed.Event_MouseUp(260, 230);
  EXPECT_TRUE(ed.frame().oval);
  // Same point as the drag before, but Shift is up at the release, so the width is the full 61
  // again.
  EXPECT_EQ(rect(), QRect(200, 200, 61, 31));
}

TEST_F(VeilShapeTest, DragBeyondTheWindowKeepsNegativeCoordinates) {
  ed.Event_MouseDown(5, 5);
  ed.Event_MouseDrag(-30, -7);
  EXPECT_EQ(host.coords.last(), QStringLiteral("-30, -7"));
  // The pointer is now the top left corner: 5 + 30 + 1 = 36 wide, 5 + 7 + 1 = 13 high.
  EXPECT_EQ(rect(), QRect(-30, -7, 36, 13));
}

TEST_F(VeilShapeTest, EscapeAndBackspaceErase) {
  for (const QString &k : {veil::kKeyEscape, veil::kKeyBackspace}) {
    drag(10, 10, 50, 40);
    fake.ticks.advance(30);
    key(k);
    EXPECT_FALSE(ed.state().DrapDess) << int(k.at(0).unicode());
    EXPECT_FALSE(ed.frame().drawn);
    EXPECT_EQ(host.readouts, veil::waitingReadouts());
    // Erasing does not leave the dragged 50 here; it sets 20.
    EXPECT_EQ(ed.state().P_Xnbre, 20);
  }
}

TEST_F(VeilShapeTest, KeysDoNothingWithoutShapeOrWithTheVeilButtonReleasedButAreCounted) {
  const int before = host.repaints;
  fake.ticks.advance(100);
  key(veil::kKeyEscape);
  EXPECT_EQ(host.repaints, before);
  // The ignored key still stamps the time, from which the space bar's quiet period is counted.
  EXPECT_EQ(ed.TpDerTicks(), fake.ticks.now());

  drag(10, 10, 50, 40);
  host.buttonSelected = false;
  const int drawn = host.repaints;
  // Moves the clock on, so that the last check can pass only if the ignored keys stamped it anew.
  fake.ticks.advance(5);
  key(veil::kKeyBackspace);
  // Arrows come from the held keys, not from the text, which is empty here.
  key(QString(), Right);
  EXPECT_TRUE(ed.state().DrapDess);
  EXPECT_EQ(host.repaints, drawn);
  EXPECT_EQ(ed.TpDerTicks(), fake.ticks.now());
}

TEST_F(VeilShapeTest, KeysDoNotEditWhileTheButtonIsDown) {
  ed.Event_MouseDown(10, 10);
  ed.Event_MouseDrag(50, 40);
  key(veil::kKeyEscape);
  EXPECT_TRUE(ed.state().DrapDess);
  EXPECT_EQ(rect(), QRect(10, 10, 41, 31));
}

TEST_F(VeilShapeTest, ArrowsNudgeByOneOrTenWithShift) {
  drag(100, 100, 160, 140);
  key(QString(), Right);
  EXPECT_EQ(rect(), QRect(100, 100, 62, 41));
  EXPECT_EQ(host.coords.last(), QStringLiteral("161, 140"));
  fake.keys.shiftDown = true;
  key(QString(), Up);
  fake.keys.shiftDown = false;
  // With an arrow, Shift means a step of 10 and not a square: the end point goes from 140 up to
  // 130, and the width stays 62.
  EXPECT_EQ(rect(), QRect(100, 100, 62, 31));
  EXPECT_EQ(host.coords.last(), QStringLiteral("161, 130"));
  // Two crossed arrows move diagonally.
  fake.keys.keysDown = {Left, Down};
  key(QString());
  fake.keys.keysDown.clear();
  // One left from 161 and one down from 130.
  EXPECT_EQ((QPoint{ed.state().P_Xnbre, ed.state().P_Ynbre}), QPoint(160, 131));
}

TEST_F(VeilShapeTest, OppositeArrowsCancelWithoutRepaintOrCoordinates) {
  drag(100, 100, 160, 140);
  const int repaints = host.repaints;
  const qsizetype coords = host.coords.size();
  fake.keys.keysDown = {Left, Right};
  key(QString());
  EXPECT_EQ(host.repaints, repaints);
  EXPECT_EQ(host.coords.size(), coords);
}

TEST_F(VeilShapeTest, AnArrowTurnsACentredCircleIntoARectangleFromTheFormerCentre) {
  fake.keys.altDown = fake.keys.shiftDown = fake.keys.controlDown = true;
  drag(200, 200, 240, 230);
  EXPECT_TRUE(ed.frame().oval);
  // Reaches of 40 and 30 give a radius of 30: 200 - 30 = 170 and 2 * 30 + 1 = 61.
  EXPECT_EQ(rect(), QRect(170, 170, 61, 61));
  fake.keys.altDown = fake.keys.shiftDown = fake.keys.controlDown = false;
  key(QString(), Right);
  EXPECT_FALSE(ed.frame().oval);
  // The end point was kept as dragged, 240, 230, and not cut to the circle. It steps to 241, so
  // the width from the anchor at 200 is 42.
  EXPECT_EQ(rect(), QRect(200, 200, 42, 31));
}

TEST_F(VeilShapeTest, SpaceStartsMoveModeOnlyAfterEighteenQuietTicks) {
  drag(100, 100, 160, 140);
  fake.ticks.advance(100);
  key(QStringLiteral("a")); // any key event restarts the quiet time
  // Exactly 18 ticks is still too soon; the 19 further down is the shortest wait that works.
  fake.ticks.advance(18);
  key(QStringLiteral(" "), Space);
  EXPECT_FALSE(ed.state().ActWinImg);
  EXPECT_TRUE(host.timerOn); // the timer still runs
  // Cleared by hand, so that the last check proves a new start.
  host.timerOn = false;

  key(QStringLiteral("a"));
  fake.ticks.advance(19);
  key(QStringLiteral(" "), Space);
  EXPECT_TRUE(ed.state().ActWinImg);
  // Cursor code 9 goes with move mode, 0 with its end.
  EXPECT_EQ(host.cursors.last(), 9);
  EXPECT_TRUE(host.timerOn);
}

TEST_F(VeilShapeTest, AutoRepeatOfSpaceRestartsTheTimerAndTheWatchEndsTheMode) {
  drag(100, 100, 160, 140);
  fake.ticks.advance(60);
  key(QStringLiteral(" "), Space);
  ASSERT_TRUE(ed.state().ActWinImg);
  const int starts = host.timerStarts;
  // Two ticks would be too few to start the mode, but they do not end one that is already on.
  fake.ticks.advance(2);
  key(QStringLiteral(" "), Space); // auto-repeat
  EXPECT_TRUE(ed.state().ActWinImg);
  EXPECT_EQ(host.timerStarts, starts + 1);
  // The watch re-arms while the bar is held, ends the mode once it is up.
  fake.keys.keysDown.insert(Space);
  ed.TimerKeyDown_Action();
  EXPECT_TRUE(ed.state().ActWinImg);
  EXPECT_EQ(host.timerStarts, starts + 2);
  fake.keys.keysDown.clear();
  ed.TimerKeyDown_Action();
  EXPECT_FALSE(ed.state().ActWinImg);
  EXPECT_EQ(host.cursors.last(), 0);
}

TEST_F(VeilShapeTest, OtherKeysEndMoveModeWithoutChangingTheCursor) {
  drag(100, 100, 160, 140);
  fake.ticks.advance(60);
  key(QStringLiteral(" "), Space);
  const qsizetype cursors = host.cursors.size();
  key(QStringLiteral("x"));
  EXPECT_FALSE(ed.state().ActWinImg);
  // The last code set stays 9 although the mode is over; a later pointer move sets 0.
  EXPECT_EQ(host.cursors.size(), cursors);
}

TEST_F(VeilShapeTest, SpaceDragMovesTheShapeAndTheReleaseEndsTheMode) {
  drag(100, 100, 160, 140);
  fake.ticks.advance(60);
  key(QStringLiteral(" "), Space);
  fake.keys.keysDown.insert(Space);
  // Set by hand, so that the press has a running timer to stop.
  host.timerOn = true;
  ed.Event_MouseDown(170, 150);
  EXPECT_FALSE(host.timerOn); // off from the press to the release
  EXPECT_EQ(host.tics, 1);
  // The shape's far corner goes to 170, 150, so the left is 170 - 60 = 110 and the top 150 - 40 =
  // 110.
  EXPECT_EQ(rect(), QRect(110, 110, 61, 41)); // free corner under the pointer
  ed.Event_MouseDrag(200, 300);
  EXPECT_EQ(rect(), QRect(140, 260, 61, 41));
  EXPECT_EQ(host.readouts.taille, QStringLiteral("61, 41"));
  ed.Event_MouseUp(210, 310); // the bar still held: a last move
  EXPECT_EQ(rect(), QRect(150, 270, 61, 41));
  // The release ends the mode even with the bar down, so going on needs a new press after the
  // quiet time.
  EXPECT_FALSE(ed.state().ActWinImg);
  // Space again within 18 ticks of the previous key event: no move mode.
  fake.ticks.advance(10);
  key(QStringLiteral(" "), Space);
  EXPECT_FALSE(ed.state().ActWinImg);
}

TEST_F(VeilShapeTest, ArrowsWithTheSpaceBarMoveTheWholeShapeAndKeepItsKind) {
  fake.keys.controlDown = true;
  drag(100, 100, 160, 140);
  fake.keys.controlDown = false;
  fake.keys.keysDown.insert(Space);
  key(QString(), Left);
  EXPECT_TRUE(ed.state().ActWinImg);
  // The end point goes from 160 to 159 and the anchor follows it, so the size stays 61 by 41.
  EXPECT_EQ(rect(), QRect(99, 100, 61, 41));
  // Control is already up; outside move mode the same arrow would have made this a rectangle.
  EXPECT_TRUE(ed.frame().oval);
}

TEST_F(VeilShapeTest, PressInMoveModeWithoutShapeStartsANewOne) {
  fake.ticks.advance(60);
  // Set directly to get the mode without a shape, since there is nothing to move.
  ed.state().ActWinImg = true;
  ed.Event_MouseDown(30, 40);
  EXPECT_TRUE(ed.state().DrapDess);
  EXPECT_EQ(ed.state().MemX, 30);
  // The tic belongs to a press that picks up an existing shape.
  EXPECT_EQ(host.tics, 0);
}

TEST_F(VeilShapeTest, PointerMovesSetTheCursorAndLeavingKeepsMoveMode) {
  ed.Event_MouseMove(3, 4);
  EXPECT_EQ(host.cursors.last(), 0);
  EXPECT_EQ(host.coords.last(), QStringLiteral("3, 4"));
  ed.state().ActWinImg = true;
  ed.Event_MouseMove(5, 6);
  EXPECT_EQ(host.cursors.last(), 9);
  ed.Event_MouseExit();
  EXPECT_EQ(host.cursors.last(), 0);
  // Leaving resets only the cursor, so the mode is still on when the pointer returns.
  EXPECT_TRUE(ed.state().ActWinImg);
}

TEST(VeilKeys, KeyTextsAndPureModifiers) {
  // The text passed in is empty here, so the result has to come from the key code; for an ordinary
  // letter the given text is returned.
  EXPECT_EQ(veil::keyTextFor(Qt::Key_Escape, QString()), veil::kKeyEscape);
  EXPECT_EQ(veil::keyTextFor(Qt::Key_Backspace, QString()), veil::kKeyBackspace);
  EXPECT_EQ(veil::keyTextFor(Qt::Key_Space, QString()), QStringLiteral(" "));
  EXPECT_EQ(veil::keyTextFor(Qt::Key_A, QStringLiteral("a")), QStringLiteral("a"));
  for (int k : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta, Qt::Key_AltGr, Qt::Key_CapsLock})
    EXPECT_TRUE(platform::isModifierKey(k)) << k;
  for (int k : {Qt::Key_Space, Qt::Key_Escape, Qt::Key_Left, Qt::Key_A})
    EXPECT_FALSE(platform::isModifierKey(k)) << k;
}
