// Under i3, a tiling window manager, as a user meets it: as installed (it
// tiles every window that neither its type, a fixed size nor an owner makes
// a floating one), then with the one line of its configuration that the
// README gives, which floats every window of the program. The panel and
// the small windows float at their own size, the panel stays over the
// full-screen veil, i3's kill key on the panel quits, and every window is
// where the program or the user put it, also in the preferences the quit
// writes; the key viewer opens again where it was closed; About over the
// full-screen veil keeps the keyboard, and the veil is full screen again
// once About is closed, and meanwhile the veil is at its windowed
// rectangle; the preferences opened over the full-screen veil are shown in
// front of it; the panel sent to another workspace while About blocks it
// comes back to the user.
#include "about/WinInfos.h"
#include "app/App.h"
#include "app/MenuBar1.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/Services.h"
#include "platform/widgets/QtDialogs.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include "DesktopWalk.h"
#include "I3Floating.h"
#include "ModalAnswer.h"
#include "QtPrint.h"
#include "TestSupport.h"
#include "WindowManagerKeys.h"
#include "panel_wm_fixture.h"

#include <QAction>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::kDesktopMs;
using testsupport::waitUntil;

class I3X11 : public PanelUnderWindowManager<> {
protected:
  I3X11() : PanelUnderWindowManager<>(testsupport::WindowManager::I3) {}

  void TearDown() override {
    for (const unsigned key : held_)
      x.key(key, false);
    if (WinMain *panel = WinMain::existing())
      panel->TimerQuit->stop();
    App::get().DrapOkQuit = false;
    PanelUnderWindowManager<>::TearDown();
  }

  // Keys pressed and held, by their names, until let go (or the test ends).
  void hold(const char *chord) {
    const std::vector<unsigned> codes = testsupport::chordKeycodes(x, chord);
    ASSERT_FALSE(codes.empty()) << chord;
    for (const unsigned code : codes) {
      x.key(code, true);
      held_.push_back(code);
    }
  }
  void letGo() {
    for (auto code = held_.rbegin(); code != held_.rend(); ++code)
      x.key(*code, false);
    held_.clear();
  }

  // The README's line added to i3's configuration and the configuration
  // read again; the panel, shown before, is taken in hand anew.
  void floatEveryWindowByTheReadmeLine() {
    WinMain &panel = WinMain::get();
    const std::string wrong = testsupport::floatTheProgramUnderI3(x, panel);
    ASSERT_TRUE(wrong.empty()) << wrong;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, kDesktopMs));
  }

  bool floats(const QWidget &w) { return testsupport::floatsUnderI3(x, w.winId()); }
  // A window of its own size: floating, within its size limits, where the
  // server has it.
  bool floatsAtItsSize(QWidget &w) {
    return floats(w) && w.width() <= w.maximumWidth() && w.height() <= w.maximumHeight() && onScreenAsInQt(w);
  }
  QString describe(QWidget &w) {
    return QStringLiteral("%1 at %2 on the server %3,%4, floating %5")
        .arg(w.objectName(), shownRect(w.geometry()))
        .arg(x.origin(w.winId()).x())
        .arg(x.origin(w.winId()).y())
        .arg(floats(w));
  }

  // A user's next click comes after the veil's activation guard.
  void settle() {
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_TRUE(waitUntil([] { return Fncts::AinitProg && !WinTransp::get().TimerDrapWinT->isActive(); }, kDesktopMs));
  }
  // A real click on the veil button where the server has the panel, with
  // Shift held or not.
  void clickVeilButton(bool shift) {
    ASSERT_NO_FATAL_FAILURE(settle());
    WinMain &panel = WinMain::get();
    ASSERT_TRUE(waitUntil([&] { return onScreenAsInQt(panel); }, kDesktopMs)) << qPrintable(describe(panel));
    fake.keys.shiftDown = shift;
    x.click(panel.SegButtFront->mapToGlobal(panel.SegButtFront->rect().center()));
    x.programCaughtUp();
  }
  bool veilFullScreenOnScreen() {
    WinTransp &veil = WinTransp::get();
    return veil.isVisible() && veil.isFullScreen() && x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") &&
           veil.geometry() == QGuiApplication::primaryScreen()->geometry() && onScreenAsInQt(veil);
  }
  QString veilText() {
    WinTransp &veil = WinTransp::get();
    return describe(veil) + QStringLiteral(", shown %1, Qt full screen %2, desktop full screen %3, program's %4")
                                .arg(veil.isVisible())
                                .arg(veil.isFullScreen())
                                .arg(x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN"))
                                .arg(veil.fullScreenState());
  }
  // The veil button, clicked for real, shows the veil (the panel is in
  // front and takes the click).
  void showVeilByTheButton() {
    ASSERT_NO_FATAL_FAILURE(clickVeilButton(false));
    // The click may still be on its way on a busy machine: a window not
    // shown yet has no exposure to wait for.
    ASSERT_TRUE(waitUntil([] { return WinTransp::existing() && WinTransp::get().isVisible(); }, kDesktopMs))
        << "the click did not show the veil";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&WinTransp::get(), kDesktopMs));
    ASSERT_TRUE(waitUntil([] { return WinMain::get().SegButtFront->isChecked(); }, kDesktopMs));
  }

  // The veil shown by its button, floating at its own size (its windowed
  // rectangle, given back), then full screen by Shift and the button.
  void showFloatingVeilThenFullScreen(QRect &windowed) {
    WinTransp &veil = WinTransp::get();
    ASSERT_NO_FATAL_FAILURE(showVeilByTheButton());
    ASSERT_TRUE(waitUntil([&] { return floatsAtItsSize(veil); }, kDesktopMs)) << qPrintable(veilText());
    ASSERT_TRUE(x.windowManagerCaughtUp());
    windowed = veil.geometry();
    ASSERT_NO_FATAL_FAILURE(clickVeilButton(true));
    ASSERT_TRUE(waitUntil([&] { return veilFullScreenOnScreen(); }, kDesktopMs)) << qPrintable(veilText());
  }

  // What the quit writes.
  QString writtenPreferences() {
    EXPECT_TRUE(x.windowManagerCaughtUp());
    Shell::get().PrefsSauver();
    QFile file(QDir(Fncts::DossierPref).filePath(QStringLiteral("Quorvane Prefs.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

private:
  std::vector<unsigned> held_; // key codes held down
};

} // namespace

TEST_F(I3X11, AsInstalledThePanelAndTheSmallWindowsFloatAtTheirOwnSize) {
  const auto floatsShown = [&](const char *name, QWidget &w) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, kDesktopMs));
    EXPECT_TRUE(waitUntil([&] { return floatsAtItsSize(w); }, kDesktopMs)) << qPrintable(describe(w));
  };
  floatsShown("panel", WinMain::get());

  WinPref::get().show();
  floatsShown("preferences", WinPref::get());
  WinPref::get().hide();

  App::get().WKeyAff = true;
  WinKey::get().Show();
  floatsShown("key viewer", WinKey::get());
  WinKey::get().close();

  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    floatsShown("About", about);
    about.FermeFentr();
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests(nullptr);

  platform::QtDialogs realDialogs;
  testsupport::ModalAnswer<QColorDialog> answer([&](QColorDialog &picker) {
    floatsShown("colour picker", picker);
    picker.reject();
  });
  realDialogs.pickColor(QColor(Qt::red), QStringLiteral("Couleur"), false);
  EXPECT_TRUE(answer.answered()) << "the colour picker never came up";
}

TEST_F(I3X11, AsInstalledThePanelStaysOverTheFullScreenVeil) {
  // The veil is tiled here (no hint floats an ordinary window): full
  // screen, it hides every tiled window of the workspace, and only a
  // floating window of its own is drawn over it.
  WinTransp &veil = WinTransp::get();
  ASSERT_NO_FATAL_FAILURE(showVeilByTheButton());
  ASSERT_NO_FATAL_FAILURE(clickVeilButton(true));
  ASSERT_TRUE(waitUntil([&] { return veilFullScreenOnScreen(); }, kDesktopMs)) << qPrintable(veilText());
  fake.keys.shiftDown = false;
  // The way out by the mouse: the veil button, clicked where the panel is.
  ASSERT_NO_FATAL_FAILURE(clickVeilButton(false));
  EXPECT_TRUE(waitUntil([&] { return !veil.isVisible(); }, kDesktopMs))
      << "the click did not reach the panel: " << qPrintable(veilText());
}

TEST_F(I3X11, TheKillKeyOnThePanelQuitsAsItsCloseBoxWould) {
  // The keyboard as it really is: i3's key (Alt+Shift+Q, as installed)
  // holds Shift when its close reaches the program.
  platform::QtKeyState realKeys;
  platform::ScopedOverrides keys({.keys = &realKeys});
  WinMain &panel = WinMain::get();
  App &app = App::get();
  ASSERT_TRUE(waitUntil([&] { return onScreenAsInQt(panel); }, kDesktopMs));
  x.click(panel.mapToGlobal(QPoint(panel.width() - 4, panel.height() - 4)));
  ASSERT_TRUE(waitUntil([&] { return panel.isActiveWindow(); }, kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(settle());

  ASSERT_NO_FATAL_FAILURE(hold(testsupport::keysOf(testsupport::WindowManager::I3)->kill));
  // The close has come while the keys are held (a user lets go later).
  const bool answered = waitUntil(
      [&] {
        if (app.DrapOkQuit)
          panel.TimerQuit->stop(); // the rest of the quit is no matter here
        return app.DrapOkQuit || !panel.isVisible();
      },
      kDesktopMs);
  letGo();
  ASSERT_TRUE(answered) << "no close came";
  EXPECT_TRUE(app.DrapOkQuit) << "the panel was hidden, not closed: the program goes on";
}

TEST_F(I3X11, OnlyShiftAloneOnTheKeyboardMakesAShiftClose) {
  // The keys as the server has them, before the program has heard of
  // them (as of a window manager's keys, which it never hears of): a key
  // held with Shift makes the close a plain one, Shift alone a Shift+close.
  platform::QtKeyState realKeys;
  platform::ScopedOverrides keys({.keys = &realKeys});
  ASSERT_NO_FATAL_FAILURE(hold("shift"));
  const unsigned q = x.keycodeOf("q");
  x.key(q, true);
  EXPECT_FALSE(Fncts::ShiftClose()) << "Shift and Q";
  x.key(q, false);
  EXPECT_TRUE(Fncts::ShiftClose()) << "Shift alone";
  letGo();
  x.programCaughtUp();
  EXPECT_FALSE(Fncts::ShiftClose()) << "no key";
}

TEST_F(I3X11, FloatingTheFullScreenVeilHiddenAndShownStaysUnderThePanel) {
  ASSERT_NO_FATAL_FAILURE(floatEveryWindowByTheReadmeLine());
  WinTransp &veil = WinTransp::get();
  QRect windowed;
  ASSERT_NO_FATAL_FAILURE(showFloatingVeilThenFullScreen(windowed));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(clickVeilButton(false));
    ASSERT_TRUE(waitUntil([&] { return !veil.isVisible(); }, kDesktopMs))
        << "the click did not reach the panel: " << qPrintable(veilText());
    ASSERT_NO_FATAL_FAILURE(clickVeilButton(false));
    ASSERT_TRUE(waitUntil([&] { return veilFullScreenOnScreen(); }, kDesktopMs)) << qPrintable(veilText());
  }
  // Out of full screen by Shift and the button: the windowed veil, and the
  // quit writes it so.
  ASSERT_NO_FATAL_FAILURE(clickVeilButton(true));
  EXPECT_TRUE(waitUntil(
      [&] { return veil.isVisible() && !veil.isFullScreen() && veil.geometry() == windowed && onScreenAsInQt(veil); },
      kDesktopMs))
      << qPrintable(veilText()) << ", expected at " << qPrintable(shownRect(windowed));
  fake.keys.shiftDown = false;
  const QString written = writtenPreferences();
  EXPECT_TRUE(written.contains(QStringLiteral("WinTransp PleinEcran :@: False"))) << qPrintable(written);
  EXPECT_TRUE(written.contains(QStringLiteral("Fenetre WinTransp :@: %1,%2,%3,%4")
                                   .arg(windowed.x())
                                   .arg(windowed.y())
                                   .arg(windowed.width())
                                   .arg(windowed.height())))
      << qPrintable(written);
}

TEST_F(I3X11, FloatingEachWindowIsWhereItWasPutAndTheQuitWritesThatPlace) {
  ASSERT_NO_FATAL_FAILURE(floatEveryWindowByTheReadmeLine());
  // The program puts the panel and the veil, as a start-up does from the
  // preferences: each shows there.
  WinMain &panel = WinMain::get();
  panel.hide();
  panel.setGeometry(QRect(QPoint(600, 300), panel.size()));
  panel.show();
  WinTransp &veil = WinTransp::get();
  const QRect veilPlace(700, 500, 240, 160);
  veil.setGeometry(veilPlace);
  ASSERT_NO_FATAL_FAILURE(showVeilByTheButton());
  ASSERT_TRUE(x.windowManagerCaughtUp());
  EXPECT_TRUE(waitUntil([&] { return floats(panel) && x.origin(panel.winId()) == QPoint(600, 300); }, kDesktopMs))
      << qPrintable(describe(panel));
  EXPECT_TRUE(
      waitUntil([&] { return floats(veil) && veil.geometry() == veilPlace && onScreenAsInQt(veil); }, kDesktopMs))
      << qPrintable(describe(veil));

  const QString written = writtenPreferences();
  EXPECT_TRUE(written.contains(QStringLiteral("Fenetre WinMain :@: 600,300"))) << qPrintable(written);
  EXPECT_TRUE(written.contains(QStringLiteral("Fenetre WinTransp :@: 700,500,240,160"))) << qPrintable(written);
}

TEST_F(I3X11, TheKeyViewerOpensAgainWhereItWasClosed) {
  // i3 puts the frame of a floating window where the window was asked to
  // be: the window itself a border and a title bar further.
  keyViewerOpensAgainWhereItWasClosed();
}

TEST_F(I3X11, FloatingAboutOverTheFullScreenVeilKeepsTheKeyboardAndTheVeilComesBack) {
  ASSERT_NO_FATAL_FAILURE(floatEveryWindowByTheReadmeLine());
  WinTransp &veil = WinTransp::get();
  ASSERT_NO_FATAL_FAILURE(showVeilByTheButton());
  // The key viewer up too, kept in front of the veil with the panel.
  App::get().WKeyAff = true;
  WinKey::get().Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&WinKey::get(), kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(clickVeilButton(true));
  ASSERT_TRUE(waitUntil([&] { return veilFullScreenOnScreen(); }, kDesktopMs)) << qPrintable(veilText());
  fake.keys.shiftDown = false;
  bool ran = false;
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    ran = true;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about, kDesktopMs));
    const auto active = [&] { return x.longs(x.root(), "_NET_ACTIVE_WINDOW").value(0); };
    ASSERT_TRUE(waitUntil([&] { return active() == about.winId(); }, kDesktopMs)) << "About never had the keyboard";
    ASSERT_TRUE(x.windowManagerCaughtUp());
    // And keeps it: the veil's full screen is not asked for meanwhile.
    constexpr int kWatchMs = 1500;
    const bool fullScreen = x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN");
    EXPECT_FALSE(waitUntil(
        [&] {
          return active() != about.winId() || x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") != fullScreen;
        },
        kWatchMs))
        << "the keyboard with " << active() << ", About is " << about.winId() << "; " << qPrintable(veilText());
    about.FermeFentr();
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests(nullptr);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(waitUntil([&] { return veilFullScreenOnScreen(); }, kDesktopMs)) << qPrintable(veilText());
  // The panel in front of it, where the click lands.
  ASSERT_NO_FATAL_FAILURE(clickVeilButton(false));
  EXPECT_TRUE(waitUntil([&] { return !veil.isVisible(); }, kDesktopMs))
      << "the click did not reach the panel: " << qPrintable(veilText());
}

// i3 shows no window over a full-screen one but those transient for it,
// and takes the full screen away as another window is activated on
// request: the preferences and the key viewer, opened from the panel's
// menu over the full-screen veil, are in front of it, where a click
// reaches them, with the keyboard, and the veil stays full screen.
TEST_F(I3X11, FloatingTheWindowsOpenedOverTheFullScreenVeilAreInFrontOfItWithTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(floatEveryWindowByTheReadmeLine());
  Shell::get().AddMenuHandlers();
  ASSERT_NO_FATAL_FAILURE(showVeilByTheButton());
  ASSERT_NO_FATAL_FAILURE(clickVeilButton(true));
  ASSERT_TRUE(waitUntil([&] { return veilFullScreenOnScreen(); }, kDesktopMs)) << qPrintable(veilText());
  fake.keys.shiftDown = false;
  WinTransp &veil = WinTransp::get();
  testsupport::DesktopX desk;
  ASSERT_TRUE(desk.isOpen());
  const auto active = [&] { return x.longs(x.root(), "_NET_ACTIVE_WINDOW").value(0); };
  struct Row {
    const char *name;
    const char *item; // in the panel's menu
    std::function<QWidget *()> shown;
  };
  const Row rows[] = {
      {"preferences", "ApplePrefs", []() -> QWidget * { return WinPref::existing(); }},
      {"key viewer", "FichWinKey", []() -> QWidget * { return WinKey::existing(); }},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    bool left = false;
    const auto leftFullScreen = [&] {
      left = left || !x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN");
      return left;
    };
    // Chosen in the menu (the full-screen veil keeps the keyboard).
    App::get().menuBar().item(QLatin1String(row.item))->trigger();
    ASSERT_TRUE(waitUntil([&] { return row.shown() && row.shown()->isVisible(); }, kDesktopMs))
        << "the menu opened no " << row.name;
    QWidget &w = *row.shown();
    // A blank point of the window, left of its controls.
    const auto blank = [&] { return desk.rect(w.winId()).topLeft() + QPoint(6, w.height() / 2); };
    EXPECT_TRUE(waitUntil(
        [&] {
          return !leftFullScreen() && x.longs(w.winId(), "WM_STATE").value(0) == 1 &&
                 desk.frameAt(blank()) == desk.frameOf(w.winId()) && x.screenShows(blank()) && active() == w.winId();
        },
        kDesktopMs))
        << "WM_STATE " << x.longs(w.winId(), "WM_STATE").value(0) << ", on top at "
        << qPrintable(shownRect(QRect(blank(), QSize(1, 1)))) << " " << desk.frameAt(blank()) << ", its frame "
        << desk.frameOf(w.winId()) << ", the keyboard with " << active() << " (it is " << w.winId()
        << "); the veil left full screen " << left << ", " << qPrintable(veilText());
    constexpr int kWatchMs = 1000;
    EXPECT_FALSE(waitUntil([&] { return leftFullScreen() || active() != w.winId(); }, kWatchMs))
        << "the keyboard with " << active() << "; " << qPrintable(veilText());
    EXPECT_TRUE(veilFullScreenOnScreen()) << qPrintable(veilText());
    w.close();
    ASSERT_TRUE(waitUntil([&] { return !row.shown() || !row.shown()->isVisible(); }, kDesktopMs));
  }
}

// i3 keeps the place of a floating window taken in hand full screen (the
// veil shown again in full screen) at the screen's size: as About takes
// the full screen away, the veil is a window at its windowed rectangle,
// and full screen again once About is closed.
TEST_F(I3X11, FloatingTheVeilShownAgainInFullScreenIsAtItsWindowedRectangleWhileAboutIsUp) {
  ASSERT_NO_FATAL_FAILURE(floatEveryWindowByTheReadmeLine());
  WinTransp &veil = WinTransp::get();
  QRect windowed;
  ASSERT_NO_FATAL_FAILURE(showFloatingVeilThenFullScreen(windowed));
  fake.keys.shiftDown = false;
  ASSERT_NO_FATAL_FAILURE(clickVeilButton(false));
  ASSERT_TRUE(waitUntil([&] { return !veil.isVisible(); }, kDesktopMs)) << qPrintable(veilText());
  ASSERT_NO_FATAL_FAILURE(clickVeilButton(false));
  ASSERT_TRUE(waitUntil([&] { return veilFullScreenOnScreen(); }, kDesktopMs)) << qPrintable(veilText());

  testsupport::DesktopX desk;
  ASSERT_TRUE(desk.isOpen());
  bool ran = false;
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    ran = true;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about, kDesktopMs));
    ASSERT_TRUE(waitUntil([&] { return !x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN"); }, kDesktopMs))
        << "i3 left the veil full screen: " << qPrintable(veilText());
    EXPECT_TRUE(waitUntil([&] { return desk.rect(veil.winId()) == windowed; }, kDesktopMs))
        << "the veil at " << qPrintable(shownRect(desk.rect(veil.winId()))) << ", its windowed rectangle "
        << qPrintable(shownRect(windowed));
    about.FermeFentr();
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests(nullptr);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(waitUntil([&] { return veilFullScreenOnScreen(); }, kDesktopMs)) << qPrintable(veilText());
  EXPECT_EQ(veil.windowedRect(), windowed);
}

// i3 moves a window sent to another workspace alone, and changes nothing
// of the window that blocks it: About's owner, sent away by a pager while
// About is up, comes back to the user's workspace, each time.
TEST_F(I3X11, FloatingThePanelSentAwayWhileAboutIsUpComesBack) {
  ASSERT_NO_FATAL_FAILURE(floatEveryWindowByTheReadmeLine());
  testsupport::I3WorkspacesInUse workspaces;
  const std::string noWorkspaces = workspaces.make(x);
  ASSERT_TRUE(noWorkspaces.empty()) << noWorkspaces;
  WinMain &panel = WinMain::get();
  const auto desktopOf = [&](const QWidget &w) { return x.longs(w.winId(), "_NET_WM_DESKTOP").value(0, ~0ul); };
  bool ran = false;
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    ran = true;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about, kDesktopMs));
    ASSERT_TRUE(x.windowManagerCaughtUp());
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"),
                                     {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(panel.winId()),
                                      QStringLiteral("-t"), QStringLiteral("1")}),
                0);
      ASSERT_TRUE(x.windowManagerCaughtUp());
      EXPECT_TRUE(waitUntil([&] { return desktopOf(panel) == 0 && desktopOf(about) == 0; }, kDesktopMs))
          << "the panel on workspace " << desktopOf(panel) << ", About on " << desktopOf(about) << ", the user on "
          << x.longs(x.root(), "_NET_CURRENT_DESKTOP").value(0);
    }
    about.FermeFentr();
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests(nullptr);
  EXPECT_TRUE(ran);
}
