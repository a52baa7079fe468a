/*
 * Runs the modal colour window against fake dialogs and checks the text it returns, its busy state
 * and its geometry. A test queues an answer in colorAnswers, or leaves it empty to cancel, then
 * calls GetColor. What holds only while the dialog is up is sampled in the whileOpen callback,
 * which must be set before the call; results are compared once it returns.
 */
#include "ModalFixture.h"
#include "QtPrint.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"
#include "util/WinModalColor.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using Kind = platform::fakes::FakeDialogs::Kind;

namespace {

class ColourWindow : public ModalFixture {
protected:
  QString pick(const QColor &start = QColor(0x7F, 0, 0x7F)) {
    return WinModalColor::get().GetColor(start, QStringLiteral("Sélectionner une couleur"), false, 100, 200, 40, 20);
  }
};

// No answer is queued, which stands for a cancel. QString's == treats null and empty alike, so
// either result passes.
TEST_F(ColourWindow, CancelGivesAnEmptyText) {
  EXPECT_EQ(pick(), QString());
  ASSERT_EQ(fake.dialogs.count(Kind::Color), 1);
  const auto &shown = fake.dialogs.shown.last();
  EXPECT_EQ(shown.text, QStringLiteral("Sélectionner une couleur"));
  EXPECT_EQ(shown.color, QColor(0x7F, 0, 0x7F));
  EXPECT_FALSE(shown.offerAlpha);
  EXPECT_FALSE(WinModalColor::get().isVisible());
  EXPECT_TRUE(Fncts::DrapMenu);
}

// The alpha of 78 must survive the trip through text even though pick() passes false for offering
// alpha.
TEST_F(ColourWindow, AChoiceComesBackExactlyAlphaIncluded) {
  const QColor chosen(12, 34, 56, 78);
  fake.dialogs.colorAnswers.enqueue(chosen);
  const QString text = pick();
  ASSERT_FALSE(text.isEmpty());
  const auto back = WinModalColor::ColorFromValueText(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->rgba(), chosen.rgba());
}

// Both flags start at the opposite of the expected value, so the test fails if the callback never
// runs. The two beeps are one for close() and one for Escape.
TEST_F(ColourWindow, BusyWhileOpenAndRefusesToCloseWithABeep) {
  bool drapDuring = true;
  bool visibleAfterClose = false;
  fake.dialogs.whileOpen = [&] {
    drapDuring = Fncts::DrapMenu;
    WinModalColor &w = WinModalColor::get();
    w.close();                           // the close box, the application quitting
    QTest::keyClick(&w, Qt::Key_Escape); // Escape
    visibleAfterClose = w.isVisible();
  };
  fake.dialogs.colorAnswers.enqueue(QColor(Qt::blue));
  EXPECT_FALSE(pick().isEmpty());
  EXPECT_FALSE(drapDuring);
  EXPECT_TRUE(visibleAfterClose);
  EXPECT_EQ(fake.sounds.beeps, 2);
  EXPECT_TRUE(Fncts::DrapMenu);
}

// A second depth of 1, not 2, shows that the first call popped its level. The last call starts
// with DrapMenu false and must leave it so: the earlier value is restored, not forced to true.
TEST_F(ColourWindow, TwoCallsEachPushAndPopOnce) {
  QList<int> depths;
  fake.dialogs.whileOpen = [&] { depths << Fncts::ModalDepth(); };
  pick();
  pick();
  EXPECT_EQ(depths, QList<int>({1, 1}));
  Fncts::DrapMenu = false;
  pick();
  EXPECT_FALSE(Fncts::DrapMenu);
}

TEST_F(ColourWindow, TheHiddenLabelPairIsSetUp) {
  WinModalColor &w = WinModalColor::get();
  ASSERT_NE(w.LabBlockUI(0), nullptr);
  ASSERT_NE(w.LabBlockUI(1), nullptr);
  EXPECT_EQ(w.LabBlockUI(2), nullptr);
  EXPECT_EQ(w.LabBlockUI(1)->objectName(), "LabBlockUI1");
  EXPECT_TRUE(w.LabBlockUI(0)->isHidden());
  EXPECT_TRUE(w.LabBlockUI(1)->isHidden());
  EXPECT_EQ(w.TimerCol()->interval(), 10);
}

// Worked cases: top 10 is lowered to 60, width 3000 is cut to 1920 with left moved to 0, and left
// 2500 becomes 1920 - 40 = 1880.
TEST(ColourWindowPlacement, KeptOnTheFirstDisplay) {
  const QSize display(1920, 1080);
  struct Case {
    int16_t left, top, width, height;
    QRect expected;
  } cases[] = {
      {100, 200, 40, 20, QRect(100, 200, 40, 20)},     {-20, 200, 40, 20, QRect(0, 200, 40, 20)},
      {100, 10, 40, 20, QRect(100, 60, 40, 20)},       {100, 200, 3000, 20, QRect(0, 200, 1920, 20)},
      {2500, 1500, 40, 20, QRect(1880, 1060, 40, 20)}, // on a second display: pulled back
  };
  for (const Case &c : cases)
    EXPECT_EQ(WinModalColor::PlacementFor(c.left, c.top, c.width, c.height, display), c.expected);
}

// The requested top of 10 comes out as 60, the same minimum as in the placement table.
TEST_F(ColourWindow, WindowIsPlacedOverTheButton) {
  QRect during;
  fake.dialogs.whileOpen = [&] { during = WinModalColor::get().geometry(); };
  WinModalColor::get().GetColor(Qt::red, "p", false, 30, 10, 100, 80);
  EXPECT_EQ(during.topLeft(), QPoint(30, 60));
  EXPECT_EQ(during.size(), QSize(100, 80));
}

TEST_F(ColourWindow, LooksLikeASmallEmptyWindow) {
  QImage grab;
  fake.dialogs.whileOpen = [&] { grab = WinModalColor::get().grab().toImage(); };
  WinModalColor::get().GetColor(Qt::red, "p", false, 100, 100, 120, 80);
  ASSERT_FALSE(grab.isNull());
  if (!qEnvironmentVariableIsEmpty("QV_GRAB_DIR"))
    grab.save(qEnvironmentVariable("QV_GRAB_DIR") + "/WinModalColor.png");
  // Nothing shows in it: the hidden "UI" labels never paint.
  const QRgb corner = grab.pixel(2, 2);
  // Each pixel of the top left 16 by 16 block must equal the one at (2, 2), so a label painting
  // there would show up.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(grab.pixel(x, y), corner);
}

} // namespace
