/*
 * Drives App::MngFenetr, which picks one of the panel, capture editor and gallery, shows or hides
 * it and returns a window name, and checks the windows' real visibility after each call. Its
 * arguments are a window name, a step from that name, a show flag and a hide flag. The current
 * window is state that lasts from one call to the next, so the order of calls in a test is part of
 * its set-up. The last tests turn to application activation and to the veil button, where
 * Fncts::AinitProg decides what may react.
 */
#include "ShellFixture.h"
#include "shell/Shell.h"
#include "util/ScopedValue.h"

namespace {

class WindowManager : public ShellFixture {
protected:
  App &app = App::get();
  // The step -128, the lowest qint8, keeps the current window, and with both flags false nothing
  // is shown or hidden, so this only reads the name.
  QString current() { return app.MngFenetr(QString(), -128, false, false); }
  // The order here is the cycle the shift-close test steps through with (n + 1) % 3. n must be 0
  // to 2, as nothing checks it.
  QWidget *win(int n) {
    QWidget *w[3] = {&WinMain::get(), &WinCapt::get(), &WinGalr::get()};
    return w[n];
  }
};

TEST_F(WindowManager, QueryAfterStartIsThePanel) {
  EXPECT_EQ(current(), "WinMain");
}

TEST_F(WindowManager, BringForwardWithoutOneWindowModeLeavesTheOthers) {
  app.MngFenetr("WinMain", 0, true, false);
  EXPECT_EQ(app.MngFenetr("WinGalr", 0, true, false), "WinGalr");
  EXPECT_TRUE(WinGalr::get().isVisible());
  EXPECT_TRUE(WinMain::get().isVisible());
}

TEST_F(WindowManager, OneWindowModeHidesThePreviousWindowAndTheVeil) {
  WinPref::get().CheckBoxUneFenetr->setChecked(true);
  app.MngFenetr("WinMain", 0, true, false);
  WinMain::get().SegButtFront->setChecked(true);
  WinTransp::get().show();
  EXPECT_EQ(app.MngFenetr("WinGalr", 0, true, false), "WinGalr");
  EXPECT_TRUE(WinGalr::get().isVisible());
  EXPECT_FALSE(WinMain::get().isVisible());
  EXPECT_FALSE(WinTransp::get().isVisible());
  EXPECT_FALSE(WinMain::get().SegButtFront->isChecked());
  // The current window again: nothing is hidden.
  app.MngFenetr("WinGalr", 0, true, false);
  EXPECT_TRUE(WinGalr::get().isVisible());
  EXPECT_TRUE(plainTexts().isEmpty());
}

// The setting is read on each call: turned on, WinCapt replaces the panel; turned off again,
// WinGalr comes up beside WinCapt.
TEST_F(WindowManager, OneWindowModeIsTheSettingsWhetherThePreferencesWindowIsMadeOrNot) {
  ScopedValue kept(app.settings());
  delete WinPref::existing();
  app.settings().setOneMainWindow(true);
  app.MngFenetr("WinMain", 0, true, false);
  EXPECT_EQ(app.MngFenetr("WinCapt", 0, true, false), "WinCapt");
  EXPECT_FALSE(WinMain::get().isVisible());
  EXPECT_EQ(WinPref::existing(), nullptr) << "asking the setting makes no window";
  app.settings().setOneMainWindow(false);
  EXPECT_EQ(app.MngFenetr("WinGalr", 0, true, false), "WinGalr");
  EXPECT_TRUE(WinCapt::get().isVisible());
}

TEST_F(WindowManager, ShiftCloseOfTheOnlyWindowShowsTheNextOne) {
  const char *names[3] = {"WinMain", "WinCapt", "WinGalr"};
  for (int n = 0; n < 3; ++n) {
    // The next window is shown only when no other is visible, so each round starts with all of
    // them hidden.
    hideAll();
    app.MngFenetr(names[n], 0, true, false);
    ASSERT_TRUE(win(n)->isVisible());
    const QString next = app.MngFenetr(names[n], 0, false, true);
    // The cycle wraps: for n = 2, WinGalr is closed and (2 + 1) % 3 = 0 gives WinMain.
    EXPECT_EQ(next, QString(names[(n + 1) % 3])) << names[n];
    EXPECT_FALSE(win(n)->isVisible());
    EXPECT_TRUE(win((n + 1) % 3)->isVisible()) << names[n];
  }
}

TEST_F(WindowManager, ShiftCloseWithAnotherWindowVisibleShowsNothing) {
  app.MngFenetr("WinGalr", 0, true, false);
  app.MngFenetr("WinMain", 0, true, false);
  EXPECT_EQ(app.MngFenetr("WinGalr", 0, false, true), "WinMain");
  EXPECT_FALSE(WinGalr::get().isVisible());
  EXPECT_FALSE(WinCapt::get().isVisible());
  // The current window may be the hidden one: the close-window item hides it.
  app.MngFenetr("WinCapt", 0, false, false);
  EXPECT_EQ(app.MngFenetr(QString(), 0, false, true), "WinCapt");
  EXPECT_TRUE(WinMain::get().isVisible());
}

TEST_F(WindowManager, CloseWindowItemTakesTheVeilWithThePanel) {
  // With the gallery visible too, closing the panel does not call up a next window. The panel is
  // shown last so that the empty name below means the panel.
  app.MngFenetr("WinGalr", 0, true, false);
  app.MngFenetr("WinMain", 0, true, false);
  WinMain::get().SegButtFront->setChecked(true);
  WinTransp::get().show();
  app.MngFenetr(QString(), 0, false, true);
  EXPECT_FALSE(WinMain::get().isVisible());
  EXPECT_FALSE(WinTransp::get().isVisible());
  EXPECT_FALSE(WinMain::get().SegButtFront->isChecked());
}

struct SelectCase {
  const char *name;
  int number;
  const char *result;
  const char *message; // expected detail, or nullptr
};

// Positions count from 0 in the order WinMain, WinCapt, WinGalr. A name plus a step wraps round:
// WinGalr + 1 gives WinMain. The step -5 from WinMain is too far, and the -2 reported equals -5 +
// 3. With an empty name a non-zero number is the position itself, so 2 is WinGalr and 3 is out of
// range. The failing rows all fall back to WinMain.
TEST_F(WindowManager, SelectionArithmeticAndItsMessages) {
  const SelectCase cases[] = {
      {"WinGalr", 1, "WinMain", nullptr},
      {"WinMain", -1, "WinGalr", nullptr},
      {"WinMain", -5, "WinMain", "SelFenetrNo, FenetrSuiv which Window to use ? : -2"},
      {"", 3, "WinMain", "SelFenetrNo, FenetrSuiv TpNomFenetr = \" and TpNoFenetr = 3"},
      {"", 2, "WinGalr", nullptr},
      {"Quoi", 0, "WinMain", "RetNoFenetr, which window's name = 'Quoi' ?"},
  };
  for (const SelectCase &c : cases) {
    fake.dialogs.shown.clear();
    // No row expects WinCapt, so a call that left the current window unchanged would fail.
    app.MngFenetr("WinCapt", 0, false, false);
    EXPECT_EQ(app.MngFenetr(c.name, qint8(c.number), false, false), QString(c.result)) << c.name << c.number;
    if (c.message)
      EXPECT_EQ(plainTexts(), QStringList{QString("Error ! Please contact the authors.\n") + c.message});
    else
      EXPECT_TRUE(plainTexts().isEmpty());
  }
}

// With -128 the name passed is ignored, so the show flag acts on WinCapt, which was current but
// hidden.
TEST_F(WindowManager, KeepCurrentWithShowShowsTheCurrentWindow) {
  app.MngFenetr("WinCapt", 0, false, false);
  EXPECT_EQ(app.MngFenetr("WinGalr", -128, true, false), "WinCapt");
  EXPECT_TRUE(WinCapt::get().isVisible());
  EXPECT_FALSE(WinGalr::get().isVisible());
}

TEST_F(WindowManager, HideAndShowTogetherIsReported) {
  app.MngFenetr("WinGalr", 0, true, false);
  app.MngFenetr("WinCapt", 0, true, true);
  EXPECT_TRUE(
      plainTexts().contains("Error ! Please contact the authors.\nTpDpAffich and TpDpCache shouldn't be both True !"));
  EXPECT_FALSE(WinCapt::get().isVisible());
}

TEST_F(WindowManager, ActivationBringsBackOnlyVisibleWindowsOnceStarted) {
  // Cleared first, so that the check after the event proves the event set it, even with start-up
  // unfinished.
  app.AppIsFront = false;
  Fncts::AinitProg = false;
  Shell::get().Event_Activated();
  EXPECT_TRUE(app.AppIsFront);
  EXPECT_FALSE(WinMain::get().isVisible()) << "start-up not finished: no window touched";
  Fncts::AinitProg = true;
  app.MngFenetr("WinGalr", 0, true, false);
  Shell::get().Event_Activated();
  EXPECT_TRUE(WinGalr::get().isVisible());
  EXPECT_FALSE(WinMain::get().isVisible()) << "a hidden window stays hidden";
  EXPECT_FALSE(WinCapt::get().isVisible());
  EXPECT_FALSE(WinPref::get().isVisible());
  app.Event_Deactivated();
  EXPECT_FALSE(app.AppIsFront);
  EXPECT_TRUE(WinGalr::get().isVisible());
}

TEST_F(WindowManager, VeilButtonChangesWithoutItsHandler) {
  QToolButton *seg = WinMain::get().SegButtFront;
  int toggles = 0;
  // Disconnected below, while toggles lives.
  auto c = QObject::connect(seg, &QToolButton::toggled, [&] {
    // The flag is down while the button changes and up again afterwards, which is how a slot can
    // tell this change from a user's click.
    EXPECT_FALSE(Fncts::AinitProg);
    ++toggles; // clazy:exclude=lambda-in-connect
  });
  // QToolButton emits toggled only on a real change, so a call with the present state leaves the
  // count at 0.
  app.ChgSegButtFront(false); // already so: nothing
  EXPECT_EQ(toggles, 0);
  app.ChgSegButtFront(true);
  EXPECT_TRUE(seg->isChecked());
  EXPECT_EQ(toggles, 1);
  EXPECT_TRUE(Fncts::AinitProg);
  QObject::disconnect(c);
  app.ChgSegButtFront(false);
}

} // namespace
