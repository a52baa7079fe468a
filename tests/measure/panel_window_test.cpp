// Folding and unfolding the panel, and the key handler shared with the
// capture editor and the gallery window.
#include "panel_fixture.h"

#include "prefs/WinPref.h"
#include "util/ScopedValue.h"

#include <QKeyEvent>

namespace {

// The first tests check that the panel's content height and its triangle follow each other, 112
// unfolded and 34 folded, whichever of the two is changed. Each starts from a shown, unfolded
// panel and waits for the height, which need not be reached at once. The key tests check which
// keys the panel's handler consumes and when it sets or clears the global stop request,
// Fncts::ArretUrg. Outside a gallery run that depends on the keys held down, during one on the key
// pressed.
class PanelWindowTest : public PanelTest {
protected:
  void SetUp() override {
    PanelTest::SetUp();
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    if (!panel->DisclosTriang->isChecked())
      panel->DisclosTriang->setChecked(true);
    // A test must not begin while the panel is still unfolding, or its first height would be a
    // passing one.
    ASSERT_TRUE(testsupport::waitUntil([&] { return panel->contentHeight() == 112; }, 3000));
  }
  void TearDown() override {
    // The flag comes first: while it is false, a change of height does not move the triangle.
    Fncts::AinitProg = true;
    panel->DisclosTriang->setChecked(true);
    panel->setContentHeight(WinMain::kUnfoldedHeight);
    panel->hide();
    PanelTest::TearDown();
  }
  // The user drags the lower edge to a content height.
  void dragTo(int contentHeight) { panel->setContentHeight(contentHeight); }
};

TEST_F(PanelWindowTest, TriangleFoldsAndUnfolds) {
  // Set to the opposite of what folding writes, so that the change can be seen.
  WinPref::get().DpRabaissDisclosTriang = true;
  click(panel->DisclosTriang);
  EXPECT_FALSE(panel->DisclosTriang->isChecked());
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel->contentHeight() == 34; }, 3000));
  EXPECT_FALSE(WinPref::get().DpRabaissDisclosTriang);
  // The click writes to the preferences object without bringing its window up.
  EXPECT_FALSE(WinPref::get().isVisible());
  EXPECT_TRUE(Fncts::AinitProg); // given back after the change
  EXPECT_EQ(panel->width(), 170);

  click(panel->DisclosTriang);
  EXPECT_TRUE(panel->DisclosTriang->isChecked());
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel->contentHeight() == 112; }, 3000));
}

TEST_F(PanelWindowTest, ProgramChangesOfTheTriangleFoldToo) {
  ScopedValue cleared(Fncts::AinitProg, false); // as the preferences reader does
  panel->DisclosTriang->setChecked(false);
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel->contentHeight() == 34; }, 3000));
  // The fold leaves the flag as it found it, false here and true in the test before; setting it to
  // true outright would end the reader's protection early.
  EXPECT_FALSE(Fncts::AinitProg);
}

TEST_F(PanelWindowTest, DraggingTheEdgeSnapsAtTheMiddle) {
  // The middle of 34 and 112 is 73. That height still folds, and 74 is the first that unfolds.
  dragTo(73);
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel->contentHeight() == 34; }, 3000));
  EXPECT_FALSE(panel->DisclosTriang->isChecked());

  dragTo(74);
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel->contentHeight() == 112; }, 3000));
  EXPECT_TRUE(panel->DisclosTriang->isChecked());
}

TEST_F(PanelWindowTest, ResizeBeforeStartUpIsLeftAlone) {
  Fncts::AinitProg = false;
  // After start-up 80 would snap to 112, being above 73; here it stays, and the triangle does not
  // change.
  dragTo(80);
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel->contentHeight() == 80; }, 3000));
  EXPECT_TRUE(panel->DisclosTriang->isChecked());
  Fncts::AinitProg = true;
  dragTo(112);
}

TEST_F(PanelWindowTest, HeightStaysWithinItsLimits) {
  // Both directions are limited: 300 by 500 becomes 170 by 112, and a height of 1 becomes 34.
  panel->resize(300, 500);
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel->contentHeight() == 112; }, 3000));
  EXPECT_EQ(panel->width(), 170);
  panel->resize(170, 1);
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel->contentHeight() == 34; }, 3000));
}

// --- Keys ------------------------------------------------------------------

TEST(PanelKeys, TabIsLeftToFocusTraversalEveryOtherKeyIsConsumed) {
  platform::fakes::FakePlatform fake;
  App::get().setGalEnCours(false);
  // Character 9 is Tab; false means not consumed, so Qt can still move the focus with it.
  EXPECT_FALSE(WinMain::Event_KeyDown(QString(QChar(9))));
  for (const QString &k : {QString(QChar(27)), QStringLiteral(" "), QStringLiteral("\r"), QStringLiteral("a")})
    EXPECT_TRUE(WinMain::Event_KeyDown(k));
  App::get().setGalEnCours(true);
  EXPECT_FALSE(WinMain::Event_KeyDown(QString(QChar(9))));
  EXPECT_TRUE(WinMain::Event_KeyDown(QStringLiteral("a")));
  App::get().setGalEnCours(false);
  Fncts::ArretUrg = false;
}

// held is the set of keys the key-state fake reports as down, not the key of the event, which is A
// in each case.
struct StopCase {
  const char *name;
  QSet<int> held;
  bool stop;
};

class PanelStopKeys : public PanelTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(PanelStopKeys, AKeyPressSetsOrClearsTheStopRequest) {
  const StopCase &c = GetParam();
  // Starts as the opposite of the expected value, so a handler that did nothing would fail in
  // every row.
  Fncts::ArretUrg = !c.stop;
  fake.keys.keysDown = c.held;
  QTest::keyClick(panel, Qt::Key_A);
  EXPECT_EQ(Fncts::ArretUrg.load(), c.stop);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PanelStopKeys,
    ::testing::Values(StopCase{"escape", {platform::keynum::Escape}, true},
                      StopCase{"space", {platform::keynum::Space}, true},
                      StopCase{"tab", {platform::keynum::Tab}, true}, StopCase{"none", {}, false},
                      // 53, 49 and 48 name keys, not the digits of those codes.
                      StopCase{"digit_keys_are_not_stop_keys", {platform::keynum::C, platform::keynum::Return}, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PanelTest, DuringAGalleryRunTheFirstEscapeStopsIt) {
  App::get().setGalEnCours(true);
  Fncts::ArretUrg = false;
  // During a gallery run Space is no stop key, though held outside one it is.
  QTest::keyClick(panel, Qt::Key_Space);
  EXPECT_FALSE(Fncts::ArretUrg.load());
  // No key is marked as held in the fake, so here the key of the event itself decides.
  QTest::keyClick(panel, Qt::Key_Escape);
  EXPECT_TRUE(Fncts::ArretUrg.load());
  EXPECT_EQ(fake.sounds.played, QList<QString>{QStringLiteral("Zoum.wav")});
  EXPECT_GE(fake.ticks.slept.load(), 10);
  // The request is already set, so the second Escape neither repeats the sound nor clears it.
  QTest::keyClick(panel, Qt::Key_Escape);
  EXPECT_EQ(fake.sounds.played.size(), 1);
  EXPECT_TRUE(Fncts::ArretUrg.load());
}

// The real keyboard state: Escape, as the physical key, stops a job.
TEST(PanelKeysReal, PhysicalEscapeStopsAJob) {
  App::get().setGalEnCours(false);
  WinMain &panel = WinMain::getWithoutOpening();
  // Called before the first press, since a tracker that began later would not know Escape is down.
  platform::keys(); // the tracker watches the application's key events from now on
  Fncts::ArretUrg = false;
  // Pressed without a release: the key has to be down while the handler looks at the keyboard
  // state.
  QTest::keyPress(&panel, Qt::Key_Escape);
  EXPECT_TRUE(Fncts::ArretUrg.load());
  QTest::keyRelease(&panel, Qt::Key_Escape);
  // With Escape up again, an ordinary key clears the request.
  QTest::keyClick(&panel, Qt::Key_A);
  EXPECT_FALSE(Fncts::ArretUrg.load());
  // The digit 5 and 3 keys are no stop keys.
  QTest::keyPress(&panel, Qt::Key_5);
  // The 5 is still down during this press, so the handler meets a held key that must not count as
  // a stop.
  QTest::keyClick(&panel, Qt::Key_A);
  EXPECT_FALSE(Fncts::ArretUrg.load());
  QTest::keyRelease(&panel, Qt::Key_5);
}

} // namespace
