// The veil window offscreen: opacity, backdrop picture, closing rule,
// read-outs written to the panel, its keys, and what a repaint leaves on
// screen.
#include "app/App.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include "TestSupport.h"
#include "VeilWindowFixture.h"
#include "util/ScopedValue.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

namespace {

using VeilWindowTest = VeilWindowFixture;

} // namespace

// The label shows the percentage itself, while the alpha is percent * 255 / 100 in whole numbers:
// 60 gives 15300 / 100 = 153.
TEST_F(VeilWindowTest, OpacityLabelAndAlpha) {
  veil.TranspWin(60);
  EXPECT_EQ(panel.StTextPCentTransp->text(), QStringLiteral("60%"));
  EXPECT_EQ(veil.opacityAlpha(), 153);
  EXPECT_EQ(qRound(veil.windowOpacity() * 255), 153);
  // Each whole percentage is tried because the division cuts: 1 gives 2, not the 3 that rounding
  // 2.55 would give. Multiplying the window's opacity by 255 and rounding must find that cut value
  // again. The loop leaves the veil at 100, which the alpha check after it relies on.
  for (int percent = 0; percent <= 100; ++percent) {
    veil.TranspWin(qint16(percent));
    ASSERT_EQ(qRound(veil.windowOpacity() * 255), percent * 255 / 100) << percent;
  }
  EXPECT_EQ(veil.opacityAlpha(), 255);
  EXPECT_EQ(fake.sounds.beeps, 0);
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
}

TEST_F(VeilWindowTest, OpacityOutOfRangeBeepsThriceWarnsAndUsesFifty) {
  // The nearest values outside each end of the range. Both must take the same fallback, so the
  // previous opacity plays no part in the result.
  for (qint16 bad : {qint16(-1), qint16(101)}) {
    // The fakes add up what they record. Without this reset the second round would count 6 beeps
    // and 2 messages.
    fake.dialogs.shown.clear();
    fake.sounds.beeps = 0;
    veil.TranspWin(bad);
    EXPECT_EQ(fake.sounds.beeps, 3);
    ASSERT_EQ(fake.dialogs.count(platform::fakes::FakeDialogs::Kind::Plain), 1);
    EXPECT_EQ(fake.dialogs.texts().value(0), QStringLiteral("Error ! Please contact the authors.\nTranspWin, "
                                                            "PrCentTransp should be ≥ 0 and ≤ 100 !"));
    EXPECT_EQ(panel.StTextPCentTransp->text(), QStringLiteral("50%"));
    // 50 * 255 / 100 is 127.5, cut to 127: the fallback goes through the same calculation as a
    // valid percentage.
    EXPECT_EQ(veil.opacityAlpha(), 127);
  }
}

TEST_F(VeilWindowTest, BackdropIgnoresFoldersAndMissingFilesSilently) {
  const QString green = picture("green.png", Qt::green);
  veil.AjouImgDeFond(green, true);
  ASSERT_TRUE(veil.hasBackdrop());
  EXPECT_EQ(panel.ImgFondElt, green);
  // A folder, a path with no file and an empty path are each refused without a beep, and neither
  // the picture shown nor the remembered path changes, even though the second argument asks to
  // remember it.
  veil.AjouImgDeFond(dir.path(), true);
  veil.AjouImgDeFond(dir.filePath("gone.png"), true);
  veil.AjouImgDeFond(QString(), true);
  EXPECT_EQ(fake.sounds.beeps, 0);
  EXPECT_TRUE(veil.hasBackdrop());
  EXPECT_EQ(panel.ImgFondElt, green);
}

TEST_F(VeilWindowTest, UnreadablePictureBeepsOnceAndKeepsTheOldBackdrop) {
  const QString green = picture("green.png", Qt::green);
  veil.AjouImgDeFond(green, true);
  // This file exists and has a picture's extension, so it gets past the silent refusals and fails
  // only when its content is decoded. That failure is the one that beeps.
  QFile bad(dir.filePath("notes.png"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture at all");
  bad.close();
  veil.AjouImgDeFond(bad.fileName(), true);
  EXPECT_EQ(fake.sounds.beeps, 1);
  EXPECT_EQ(panel.ImgFondElt, green);
  // The remembered path alone would not prove that the picture survived the failed load, so a
  // painted pixel is checked too.
  EXPECT_EQ(grabbed().pixelColor(80, 60), QColor(Qt::green));
}

TEST_F(VeilWindowTest, RemovingTheBackdropRemembersItsFolder) {
  const QString red = picture("red.png", Qt::red);
  // The second argument decides whether the path is written to ImgFondElt; the picture is loaded
  // either way.
  veil.AjouImgDeFond(red, false); // at start-up: not remembered
  EXPECT_TRUE(panel.ImgFondElt.isEmpty());
  veil.AjouImgDeFond(red, true);
  EXPECT_EQ(grabbed().pixelColor(10, 10), QColor(Qt::red));
  veil.EffImgDeFond();
  EXPECT_FALSE(veil.hasBackdrop());
  EXPECT_NE(grabbed().pixelColor(10, 10), QColor(Qt::red));
  // Removal replaces the picture's path with the folder that holds it. A second removal must not
  // go up one more level, to the parent of that folder.
  EXPECT_EQ(panel.ImgFondElt, dir.path());
  veil.EffImgDeFond(); // twice: the folder stays
  EXPECT_EQ(panel.ImgFondElt, dir.path());
  // The folder at start-up is the normal case: nothing happens.
  veil.AjouImgDeFond(panel.ImgFondElt, false);
  EXPECT_FALSE(veil.hasBackdrop());
  EXPECT_EQ(fake.sounds.beeps, 0);
}

TEST_F(VeilWindowTest, ClosesOnlyOnceTheQuitIsConfirmed) {
  showVeil();
  // The application quitting, not yet confirmed: refused, the panel's quit
  // timer takes over.
  EXPECT_FALSE(veil.close());
  EXPECT_TRUE(veil.isVisible());
  EXPECT_TRUE(panel.TimerQuit->isActive());
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  // Stopped so that the next isActive() check proves the following call started the timer again,
  // and so that the quit does not run during the test.
  panel.TimerQuit->stop();
  // A close from outside a quit: the message first, then the same quit.
  EXPECT_TRUE(veil.Event_CancelClosing(false));
  EXPECT_EQ(fake.dialogs.texts().value(0),
            QStringLiteral("Error ! Please contact the authors.\nWinTransp.Close : appQuitting should be True !"));
  EXPECT_TRUE(panel.TimerQuit->isActive());
  panel.TimerQuit->stop();
  // The confirmed quit closes it.
  App::get().DrapOkQuit = true;
  // The return value means "closing cancelled": true above, where the quit was refused, and false
  // here, where the window may close. The timer was stopped just before, so finding it idle shows
  // that a confirmed quit does not start it again.
  EXPECT_FALSE(veil.Event_CancelClosing(true));
  EXPECT_FALSE(panel.TimerQuit->isActive());
  // App is shared by the whole process; left set, this flag would let a later test's veil close
  // without a confirmation.
  App::get().DrapOkQuit = false;
}

TEST_F(VeilWindowTest, OpeningStateAndReadOutsOnThePanel) {
  EXPECT_EQ(panel.StTextTaillRect->text(), QStringLiteral("…, …"));
  EXPECT_EQ(panel.StTextDiagRect->text(), QStringLiteral("…"));
  EXPECT_EQ(panel.StTextAngRect->text(), QStringLiteral("…°"));
  showVeil();
  QTest::mousePress(&veil, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  QTest::mouseMove(&veil, QPoint(50, 40));
  // The release is at another point than the last move, so the read-outs below also prove that the
  // release itself updates the shape.
  QTest::mouseRelease(&veil, Qt::LeftButton, Qt::NoModifier, QPoint(80, 60));
  // Sizes count both end pixels: 80 - 20 + 1 = 61 and 60 - 20 + 1 = 41. The diagonal uses these
  // counts: the root of 61² + 41² is 73.498, shown as 73, where spans of 60 and 40 would give 72.
  // The angle is cut towards zero, and is negative for a drag to the right and down.
  EXPECT_EQ(panel.StTextTaillRect->text(), QStringLiteral("61, 41"));
  EXPECT_EQ(panel.StTextDiagRect->text(), QStringLiteral("73"));
  EXPECT_EQ(panel.StTextAngRect->text(), QStringLiteral("-33°"));
  EXPECT_EQ(panel.StTextCoordMouse->text(), QStringLiteral("80, 60"));
  EXPECT_TRUE(veil.DrapDess());
  EXPECT_FALSE(veil.MouseDwn());
}

TEST_F(VeilWindowTest, PaintedPixelsOfASmallVeil) {
  // The call writes the file that the next line loads. If it fails, grey stays an invalid colour
  // and the backdrop comparisons below fail.
  const QColor grey = picture("grey.png", QColor(40, 40, 40)).isEmpty() ? QColor() : QColor(40, 40, 40);
  veil.AjouImgDeFond(dir.filePath("grey.png"), false);
  veil.EffDessForm(20, 10, false, false, false, false, false); // anchor from the opening: set it first
  // MemX and MemY hold the fixed corner, so the next EffDessForm draws from (20, 10) to (120, 90).
  veil.shape().state().MemX = 20;
  veil.shape().state().MemY = 10;
  veil.EffDessForm(120, 90, false, false, false, false, false);
  QImage img = grabbed();
  EXPECT_EQ(img.pixelColor(20, 10), QColor(0x7F, 0x00, 0x7F));
  EXPECT_EQ(img.pixelColor(120, 90), QColor(0x7F, 0x00, 0x7F));
  EXPECT_EQ(img.pixelColor(70, 10), QColor(0x7F, 0x00, 0x7F));
  // One pixel past the right edge: the corners belong to the shape, and nothing is painted beyond
  // them.
  EXPECT_EQ(img.pixelColor(121, 50), grey);
  // The diagonal: the colour with alpha 96 laid on the backdrop.
  const QColor mid = img.pixelColor(70, 50);
  // The shape's colour weighs 159 and the backdrop 96, out of 255: red is (127 * 159 + 40 * 96) /
  // 255 = 94 and green 3840 / 255 = 15. The tolerance of 1 allows for rounding in the blend.
  const int red = (0x7F * 159 + 40 * 96) / 255, green = (0 * 159 + 40 * 96) / 255; // 8-bit channels
  EXPECT_NEAR(mid.red(), red, 1);
  EXPECT_NEAR(mid.green(), green, 1);
  // At x = 70 the diagonal passes at y = 50, so this point is inside the outline but 20 pixels
  // away from any line.
  EXPECT_EQ(img.pixelColor(70, 30), grey); // no fill
  // A colour change shows at the next paint.
  panel.WT_RectColor = QColor(0, 0, 255);
  // EffDessForm is not called again: the colour is read from the panel while painting, not stored
  // with the shape.
  EXPECT_EQ(grabbed().pixelColor(120, 90), QColor(0, 0, 255));
  // A one-pixel shape.
  veil.shape().state().MemX = 30;
  veil.shape().state().MemY = 40;
  veil.EffDessForm(30, 40, false, false, false, false, false);
  img = grabbed();
  EXPECT_EQ(img.pixelColor(30, 40), QColor(0, 0, 255));
  EXPECT_EQ(img.pixelColor(31, 40), grey);
  EXPECT_EQ(img.pixelColor(30, 41), grey);
  EXPECT_EQ(panel.StTextTaillRect->text(), QStringLiteral("1, 1"));
  // Erasing leaves the backdrop alone.
  veil.shape().erase();
  img = grabbed();
  EXPECT_EQ(img.pixelColor(30, 40), grey);
  EXPECT_EQ(img.pixelColor(120, 90), grey);
}

TEST_F(VeilWindowTest, StepByStepRepaintsLeaveWhatAFullPaintShows) {
  veil.AjouImgDeFond(picture("grad.png", QColor(10, 120, 30), {400, 300}), false);
  veil.resize(300, 220);
  showVeil();
  // The resize reaches the screen some time after the call, so a repaint is asked for at each poll
  // until the image read back has the veil's size. Comparing earlier would fail on size alone.
  ASSERT_TRUE(testsupport::waitUntil([&] {
    veil.update();
    return onScreen().size() == veil.size();
  }));
  QTest::mousePress(&veil, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
  // The free corner goes out, back in and out again, so some steps must restore backdrop that an
  // earlier outline covered.
  for (QPoint p : {QPoint(90, 80), QPoint(250, 190), QPoint(120, 200), QPoint(60, 35), QPoint(280, 60)})
    QTest::mouseMove(&veil, p);
  QTest::mouseRelease(&veil, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
  // The oval is chosen from the key state, which the fake supplies; the mouse events themselves
  // carry no modifier.
  fake.keys.controlDown = true; // an oval, then shrink it
  QTest::mousePress(&veil, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  QTest::mouseMove(&veil, QPoint(290, 210));
  QTest::mouseMove(&veil, QPoint(150, 110));
  QTest::mouseRelease(&veil, Qt::LeftButton, Qt::NoModifier, QPoint(100, 90));
  fake.keys.controlDown = false;
  const QImage screen = onScreen();
  ASSERT_FALSE(screen.isNull());
  ASSERT_EQ(screen.size(), grabbed().size());
  EXPECT_TRUE(screen == grabbed());
}

// Large shapes on a detailed backdrop, each drag step repainting only its
// changed part (the bands along the old and the new outline and diagonal):
// after each drag the window shows what one paint of the whole veil does.
TEST_F(VeilWindowTest, LargeShapesStepByStepLeaveWhatAFullPaintShows) {
  // Neighbouring pixels differ, so a band restored from the wrong place shows up: one column off
  // changes red by 7, modulo 256. A plain backdrop would hide that.
  QImage detail(1000, 700, QImage::Format_RGB32);
  for (int y = 0; y < detail.height(); ++y)
    for (int x = 0; x < detail.width(); ++x)
      detail.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255));
  const QString path = dir.filePath("detail.png");
  ASSERT_TRUE(detail.save(path));
  veil.AjouImgDeFond(path, false);
  veil.resize(1000, 700);
  showVeil();
  ASSERT_TRUE(testsupport::waitUntil([&] {
    veil.update();
    return onScreen().size() == veil.size();
  }));
  struct Drag {
    const char *what;
    bool oval, centre, square;
    QPoint from;
    std::vector<QPoint> steps;
  };
  // Nothing is erased between drags, so each press also has to clear the shape left by the
  // previous one. The order matters for the last case, which needs the rectangle before it.
  const Drag drags[] = {
      {"oval growing", true, false, false, {30, 20}, {{200, 150}, {520, 400}, {980, 690}, {985, 693}}},
      {"oval shrinking and crossing its anchor",
       true,
       false,
       false,
       {600, 350},
       {{990, 690}, {800, 500}, {610, 355}, {400, 200}, {10, 10}, {590, 340}}},
      {"flat and thin ovals", true, false, false, {40, 350}, {{960, 354}, {960, 340}, {44, 680}, {960, 357}}},
      {"oval from its centre, square", true, true, true, {500, 350}, {{700, 420}, {950, 690}, {300, 100}}},
      {"rectangle", false, false, false, {900, 650}, {{20, 15}, {880, 40}, {450, 630}}},
      {"oval after a rectangle", true, false, false, {900, 650}, {{20, 15}, {890, 640}, {100, 660}}},
  };
  for (const Drag &d : drags) {
    SCOPED_TRACE(d.what);
    fake.keys.controlDown = d.oval;
    fake.keys.altDown = d.centre;
    fake.keys.shiftDown = d.square;
    QTest::mousePress(&veil, Qt::LeftButton, Qt::NoModifier, d.from);
    for (QPoint p : d.steps)
      QTest::mouseMove(&veil, p);
    // Released where the last move ended, so the release brings no new outline to cover up what
    // that move left behind.
    QTest::mouseRelease(&veil, Qt::LeftButton, Qt::NoModifier, d.steps.back());
    const QImage screen = onScreen();
    ASSERT_EQ(screen.size(), grabbed().size());
    EXPECT_TRUE(screen == grabbed());
  }
  fake.keys.controlDown = fake.keys.altDown = fake.keys.shiftDown = false;
}

TEST_F(VeilWindowTest, KeysThroughTheWindowAndPureModifiers) {
  showVeil();
  QTest::mouseClick(&veil, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
  ASSERT_TRUE(veil.DrapDess());
  // Moves the clock on from the click, so the time recorded for X cannot be mistaken for the
  // click's.
  fake.ticks.advance(50);
  const qint64 before = fake.ticks.now();
  QTest::keyClick(&veil, Qt::Key_X);
  EXPECT_EQ(veil.shape().TpDerTicks(), before);
  // If a modifier counted as a key of the veil, the recorded time would become before + 30.
  fake.ticks.advance(30);
  // Shift alone: no key event of the veil; the quiet time goes on.
  QTest::keyClick(&veil, Qt::Key_Shift);
  QTest::keyClick(&veil, Qt::Key_Control);
  EXPECT_EQ(veil.shape().TpDerTicks(), before);
  // keyClick sends the release at once, but the mode lasts as long as the key state reports the
  // bar down, so the fake has to hold it.
  fake.keys.keysDown.insert(platform::keynum::Space);
  QTest::keyClick(&veil, Qt::Key_Space);
  EXPECT_TRUE(veil.shape().state().ActWinImg);
  EXPECT_TRUE(veil.TimerKeyDown->isActive());
  EXPECT_EQ(veil.cursor().shape(), Qt::SizeAllCursor);
  // A modifier pressed in move mode does not end it.
  QTest::keyClick(&veil, Qt::Key_Alt);
  EXPECT_TRUE(veil.shape().state().ActWinImg);
  fake.keys.keysDown.clear();
  // The watch ends the mode once the bar is up.
  EXPECT_TRUE(testsupport::waitUntil([&] { return !veil.shape().state().ActWinImg; }, 2000));
  EXPECT_EQ(veil.cursor().shape(), Qt::ArrowCursor);
  QTest::keyClick(&veil, Qt::Key_Escape);
  EXPECT_FALSE(veil.DrapDess());
  EXPECT_EQ(panel.StTextDiagRect->text(), QStringLiteral("…"));
}

TEST_F(VeilWindowTest, FullScreenSurvivesItsPinnedSizeLimits) {
  showVeil();
  veil.setFullScreenState(true);
  const QSize screen = veil.screen()->geometry().size();
  // With both limits equal to the screen's size, the window can take no other size while the
  // full-screen change is still under way.
  veil.setMaximumSize(screen); // as the panel pins them, before the desktop has resized it
  veil.setMinimumSize(screen);
  EXPECT_TRUE(veil.fullScreenState());
  // fullScreenState() answers at once, whereas the window's own state and size follow later and
  // have to be waited for.
  EXPECT_TRUE(testsupport::waitUntil(
      [&] { return veil.windowState().testFlag(Qt::WindowFullScreen) && veil.size() == screen; }, 3000));
  veil.setFullScreenState(false);
  // The pinned limits are lifted on leaving; kept, they would hold the window at the screen's
  // size.
  veil.setMinimumSize(72, 64);
  veil.setMaximumSize(32000, 32000);
  EXPECT_FALSE(veil.fullScreenState());
  EXPECT_TRUE(testsupport::waitUntil([&] { return !veil.windowState().testFlag(Qt::WindowFullScreen); }, 3000));
}
