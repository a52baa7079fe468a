// Under IceWM and fluxbox, the paths their users take with the window
// managers' own ways in, with real input: the panel dragged by its title
// over the full-screen veil, or while the program is busy, IceWM's own
// full-screen key on the panel, a pager's refused maximises and full
// screen one after another, the veil
// made full screen on another workspace, and the workspace switches (a
// plain switch, IceWM's "move to the next workspace" with the window, a
// pager sending the window away, even before the program has read that it
// is shown) while a window blocks the program. After each
// step the panel is in front of the veil and a real click reaches it, it
// holds no state it refuses, at its place; a blocking window and its owner
// are on the workspace the user is on, mapped, and the user stays there.
#include "about/WinInfos.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/widgets/QtDialogs.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"
#include "util/WindowBoxes.h"
#include "util/WindowKeeper.h"
#include "util/XConnection.h"

#include "DesktopWalk.h"
#include "ModalLoop.h"
#include "QtPrint.h"
#include "StateChangeSeen.h"
#include "TestSupport.h"
#include "WindowManagerKeys.h"
#include "panel_wm_fixture.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using testsupport::WindowManager;

class WmIceFluxX11 : public PanelUnderWindowManager<> {
protected:
  explicit WmIceFluxX11(WindowManager which) : PanelUnderWindowManager<>(which), which_(which) {}

  // One of the window manager's own keys, as its user presses it.
  void press(const char *testsupport::WindowManagerKeys::*command) {
    const testsupport::WindowManagerKeys *keys = testsupport::keysOf(which_);
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(testsupport::pressChord(x, keys->*command)) << qPrintable(wm.name()) << " has no such key";
  }
  unsigned long desktopOf(unsigned long window) { return testsupport::desktopOf(x, window); }
  unsigned long currentDesktop() { return testsupport::currentDesktop(x); }
  // Mapped for the window manager (WM_STATE normal) and for Qt.
  bool mapped(QWidget &w) {
    const QList<unsigned long> state = x.longs(w.winId(), "WM_STATE");
    return w.isVisible() && !state.isEmpty() && state.first() == 1 && !x.hasWmState(w.winId(), "_NET_WM_STATE_HIDDEN");
  }
  QString windowText(const char *name, QWidget &w) {
    const QList<unsigned long> state = x.longs(w.winId(), "WM_STATE");
    return QStringLiteral("%1 on desktop %2, WM_STATE %3, hidden %4, at %5")
        .arg(QLatin1String(name))
        .arg(static_cast<long>(desktopOf(w.winId())))
        .arg(state.isEmpty() ? -1L : static_cast<long>(state.first()))
        .arg(x.hasWmState(w.winId(), "_NET_WM_STATE_HIDDEN"))
        .arg(shownRect(w.geometry()));
  }
  // The window manager and the program are done: the window manager has
  // handled what came before, the program has answered it, and the window
  // manager that answer.
  void settled() {
    ASSERT_TRUE(x.windowManagerCaughtUp()) << "no answer from " << qPrintable(wm.name());
    ASSERT_TRUE(x.windowManagerCaughtUp()) << "no answer from " << qPrintable(wm.name());
  }

private:
  const WindowManager which_;
};

// ---------------------------------------------------------------------------
// The panel: dragged over the full-screen veil, and the window manager's own
// full-screen key.

class PanelPathsX11 : public WmIceFluxX11, public ::testing::WithParamInterface<WindowManager> {
protected:
  PanelPathsX11() : WmIceFluxX11(GetParam()) {}

  // A user's next click comes after the veil's activation guard.
  void veilSettled() {
    ASSERT_NO_FATAL_FAILURE(settled());
    ASSERT_TRUE(testsupport::waitUntil([] { return Fncts::AinitProg && !WinTransp::get().TimerDrapWinT->isActive(); },
                                       testsupport::kDesktopMs));
  }
  void showFullScreenVeil() {
    WinMain &panel = WinMain::get();
    QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
    WinTransp &veil = WinTransp::get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
    ASSERT_NO_FATAL_FAILURE(veilSettled());
    fake.keys.shiftDown = true;
    QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
    fake.keys.shiftDown = false;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
          return veil.isFullScreen() && x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") &&
                 veil.geometry() == QGuiApplication::primaryScreen()->geometry();
        },
        testsupport::kDesktopMs))
        << "veil at " << qPrintable(shownRect(veil.geometry())) << ", Qt full screen " << veil.isFullScreen()
        << ", desktop full screen " << x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN");
    ASSERT_NO_FATAL_FAILURE(veilSettled());
  }
  // A point of the panel's title bar, between the window manager's icon
  // on the left and its boxes on the right.
  QPoint onTitle() {
    WinMain &panel = WinMain::get();
    const QList<unsigned long> extents = x.longs(panel.winId(), "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    const QPoint client = x.origin(panel.winId());
    const int top = extents.size() == 4 ? static_cast<int>(extents[2]) : 0;
    return {client.x() + 40, client.y() - top / 2};
  }
  // A user's press: after the one before by more than a double click's
  // time (fluxbox takes a press on the title bar soon after a click in the
  // window for a double click on the title bar, and shades the window).
  void apartFromLastPress() {
    constexpr int kClickGapMs = 700;
    if (lastPress_.isValid() && !lastPress_.hasExpired(kClickGapMs))
      QTest::qWait(int(kClickGapMs - lastPress_.elapsed()));
    lastPress_.start();
  }
  // The real mouse drags the panel by its title bar, in steps. With
  // `programBusy`, the program reads none of it, nor the window manager's
  // answer, until the window manager has handled the release (as on a busy
  // machine).
  void dragByTitle(QPoint by, bool programBusy = false) {
    const QPoint from = onTitle();
    x.moveTo(from);
    QTest::qWait(100);
    apartFromLastPress();
    x.button(1, true);
    // At a hand's pace, with the program's events read or left unread.
    const auto pause = [&](int ms) {
      if (programBusy)
        QThread::msleep(static_cast<unsigned long>(ms));
      else
        QTest::qWait(ms);
    };
    pause(100);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
      x.moveTo(from + by * i / kSteps);
      pause(30);
    }
    pause(100);
    x.button(1, false);
    if (programBusy) {
      ASSERT_TRUE(x.windowManagerCaughtUp(testsupport::kDesktopMs, false))
          << "no answer from " << qPrintable(wm.name());
    }
  }
  // A real click on the panel, in the empty corner below its read-outs,
  // reaches the panel: the window manager makes it the active window.
  bool clickReachesPanel() {
    WinMain &panel = WinMain::get();
    apartFromLastPress();
    x.click(panel.mapToGlobal(QPoint(panel.width() - 8, panel.height() - 6)));
    return testsupport::waitUntil([&] { return panel.isActiveWindow(); }, testsupport::kDesktopMs);
  }
  // About shown, with the keyboard, `steps` taken while it is up, then
  // About closed.
  void whileAboutIsUp(const std::function<void(WinInfos &)> &steps) {
    bool ran = false;
    WinInfos::setModalRunnerForTests([&](WinInfos &about) {
      ran = true;
      const bool up = QTest::qWaitForWindowExposed(&about, testsupport::kDesktopMs) &&
                      testsupport::waitUntil([&] { return about.isActiveWindow(); }, testsupport::kDesktopMs);
      EXPECT_TRUE(up) << "About never had the keyboard";
      if (up)
        steps(about);
      about.FermeFentr();
    });
    WinInfos::get().ShowModal();
    WinInfos::setModalRunnerForTests(nullptr);
    ASSERT_TRUE(ran);
  }
  // A pager sends the window to the workspace after the user's (`away`),
  // the user staying on `home`.
  void sendAwayByPager(QWidget &w, unsigned long &home, unsigned long &away) {
    home = currentDesktop();
    away = home + 1;
    ASSERT_GE(x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0), away + 1);
    testsupport::DesktopX().toDesktop(w.winId(), static_cast<long>(away));
    ASSERT_TRUE(testsupport::waitUntil([&] { return desktopOf(w.winId()) == away; }, testsupport::kDesktopMs));
    ASSERT_NO_FATAL_FAILURE(veilSettled());
    ASSERT_EQ(currentDesktop(), home);
  }
  QString stackingText() {
    return QStringLiteral("stacking (bottom first) panel %1, veil %2 of %3; panel states [%4]")
        .arg(x.stacking().indexOf(WinMain::get().winId()))
        .arg(x.stacking().indexOf(WinTransp::get().winId()))
        .arg(x.stacking().size())
        .arg(x.hasWmState(WinMain::get().winId(), "_NET_WM_STATE_ABOVE") ? "above" : "");
  }

private:
  QElapsedTimer lastPress_;
};

TEST_P(PanelPathsX11, PanelDraggedOverTheFullScreenVeilStaysInFrontOfIt) {
  ASSERT_NO_FATAL_FAILURE(showFullScreenVeil());
  WinMain &panel = WinMain::get();
  for (const QPoint by : {QPoint(-300, 200), QPoint(200, -100), QPoint(-150, 300)}) {
    SCOPED_TRACE(qPrintable(QStringLiteral("dragged by %1,%2").arg(by.x()).arg(by.y())));
    const QPoint before = panel.pos();
    dragByTitle(by);
    // (fluxbox may leave out the pointer's last step.)
    ASSERT_TRUE(testsupport::waitUntil([&] { return panel.pos() != before; }, testsupport::kDesktopMs))
        << "the drag did not move the panel: at " << qPrintable(shownRect(panel.geometry()));
    ASSERT_NO_FATAL_FAILURE(veilSettled());
    EXPECT_TRUE(x.hasWmState(panel.winId(), "_NET_WM_STATE_ABOVE")) << qPrintable(stackingText());
    EXPECT_TRUE(clickReachesPanel()) << qPrintable(stackingText());
    EXPECT_TRUE(WinTransp::get().isFullScreen());
    ASSERT_NO_FATAL_FAILURE(veilSettled());
  }
}

// The panel dragged by its title bar while the program is busy: it reads
// the press, the moves and the release only once the drag is over (fluxbox
// moves an outline, and the window only at the release). Where the user
// left the panel is its place, kept, and the quit writes it.
TEST_P(PanelPathsX11, PanelDraggedWhileTheProgramIsBusyStaysWhereTheUserLeftIt) {
  WinMain &panel = WinMain::get();
  ASSERT_NO_FATAL_FAILURE(settled());
  const QPoint before = x.origin(panel.winId());
  ASSERT_NO_FATAL_FAILURE(dragByTitle({-300, 200}, true));
  const QPoint left = x.origin(panel.winId());
  ASSERT_NE(left, before) << "the drag did not move the panel";
  ASSERT_NO_FATAL_FAILURE(settled());
  EXPECT_EQ(x.origin(panel.winId()), left) << qPrintable(shownRect(panel.geometry()));
  EXPECT_EQ(panel.geometry().topLeft(), left) << qPrintable(shownRect(panel.geometry()));
  EXPECT_TRUE(writtenAtQuit().contains(panelLine(left))) << qPrintable(shownRect(panel.geometry()));
}

// The panel, in front of the full-screen veil, sent to another workspace by
// a pager and the user gone there, then the veil put back to a window by
// the program (Shift + the veil button): the panel stays shown with the
// user.
TEST_P(PanelPathsX11, VeilLeavingFullScreenOnAnotherWorkspaceLeavesThePanelShown) {
  ASSERT_NO_FATAL_FAILURE(showFullScreenVeil());
  WinMain &panel = WinMain::get();
  WinTransp &veil = WinTransp::get();
  const unsigned long away = currentDesktop() + 1;
  ASSERT_GE(x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0), away + 1);
  ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"),
                                 {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(panel.winId()),
                                  QStringLiteral("-t"), QString::number(away)}),
            0);
  ASSERT_TRUE(testsupport::waitUntil([&] { return desktopOf(panel.winId()) == away; }, testsupport::kDesktopMs));
  ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-s"), QString::number(away)}), 0);
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return currentDesktop() == away && mapped(panel); }, testsupport::kDesktopMs))
      << qPrintable(windowText("panel", panel)) << ", the user on " << currentDesktop();
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  fake.keys.shiftDown = true;
  QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
  fake.keys.shiftDown = false;
  ASSERT_TRUE(testsupport::waitUntil([&] { return !veil.fullScreenState(); }, testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  QTest::qWait(300);
  ASSERT_NO_FATAL_FAILURE(settled());
  EXPECT_EQ(currentDesktop(), away);
  EXPECT_TRUE(desktopOf(panel.winId()) == away && mapped(panel))
      << qPrintable(windowText("panel", panel)) << ", the user on " << currentDesktop();
}

// The windowed veil over the panel, made full screen by a pager while About
// has the keyboard (taken back: the program wants it windowed), then, About
// closed, the veil given the keyboard and the window manager's minimise key
// pressed on it (taken back: the veil has no minimise box). fluxbox puts the
// veil in its full-screen layer again as the keyboard changes hands; the
// veil holds no on-top state, and is shown again behind the panel, which a
// real click reaches.
TEST_P(PanelPathsX11, VeilOnceMadeFullScreenBehindAboutStaysBehindThePanelAtTheMinimiseKey) {
  WinMain &panel = WinMain::get();
  panel.move(800, 400);
  QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
  WinTransp &veil = WinTransp::get();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  veil.setGeometry(panel.geometry().adjusted(-60, -60, 60, 60));
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  const QString veilId = QString::number(veil.winId());
  ASSERT_NO_FATAL_FAILURE(whileAboutIsUp([&](WinInfos &) {
    ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), veilId,
                                                              QStringLiteral("-b"), QStringLiteral("add,fullscreen")}),
              0);
    ASSERT_NO_FATAL_FAILURE(settled());
    EXPECT_TRUE(testsupport::waitUntil([&] { return !x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN"); },
                                       testsupport::kDesktopMs));
    ASSERT_NO_FATAL_FAILURE(settled());
  }));
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-a"), veilId}), 0);
  ASSERT_TRUE(testsupport::waitUntil([&] { return veil.isActiveWindow(); }, testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  ASSERT_NO_FATAL_FAILURE(press(&testsupport::WindowManagerKeys::minimise));
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  ASSERT_TRUE(testsupport::waitUntil([&] { return mapped(veil); }, testsupport::kDesktopMs))
      << qPrintable(windowText("veil", veil));
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  EXPECT_TRUE(testsupport::waitUntil([&] { return !x.hasWmState(veil.winId(), "_NET_WM_STATE_ABOVE"); },
                                     testsupport::kDesktopMs));
  EXPECT_TRUE(clickReachesPanel()) << qPrintable(stackingText());
}

// The full-screen veil sent to another workspace by a pager, then moved
// and resized there by a pager as a window: it is full screen over the
// whole screen there, as the user finds it, and the user stays.
TEST_P(PanelPathsX11, FullScreenVeilMovedOnAnotherWorkspaceStaysOverTheScreen) {
  ASSERT_NO_FATAL_FAILURE(showFullScreenVeil());
  WinTransp &veil = WinTransp::get();
  const unsigned long home = currentDesktop(), away = home + 1;
  ASSERT_GE(x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0), away + 1);
  const QString veilId = QString::number(veil.winId());
  ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), veilId,
                                                            QStringLiteral("-t"), QString::number(away)}),
            0);
  ASSERT_TRUE(testsupport::waitUntil([&] { return desktopOf(veil.winId()) == away; }, testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), veilId,
                                                            QStringLiteral("-e"), QStringLiteral("0,174,499,240,160")}),
            0);
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_TRUE(testsupport::waitUntil(
      [&] {
        return x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") &&
               QRect(x.origin(veil.winId()), veil.size()) == screen && veil.geometry() == screen;
      },
      testsupport::kDesktopMs))
      << qPrintable(windowText("veil", veil));
  EXPECT_EQ(currentDesktop(), home);
  EXPECT_TRUE(veil.fullScreenState());
}

// The panel, in front of the full-screen veil, sent to another workspace by
// a pager, then the veil minimised from the task bar while it has the
// keyboard, again and again (taken back: the veil has no minimise box; the
// window manager minimises the panel with it, on its own workspace): once
// the user goes to the panel's workspace, the panel is shown there.
TEST_P(PanelPathsX11, PanelMinimisedWithTheVeilOnAnotherWorkspaceIsShownThere) {
  ASSERT_NO_FATAL_FAILURE(showFullScreenVeil());
  WinMain &panel = WinMain::get();
  WinTransp &veil = WinTransp::get();
  testsupport::DesktopX desk;
  unsigned long home = 0, away = 0;
  ASSERT_NO_FATAL_FAILURE(sendAwayByPager(panel, home, away));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    desk.activate(veil.winId());
    ASSERT_NO_FATAL_FAILURE(settled());
    desk.iconify(veil.winId());
    ASSERT_NO_FATAL_FAILURE(settled());
    ASSERT_TRUE(testsupport::waitUntil([&] { return mapped(veil); }, testsupport::kDesktopMs))
        << qPrintable(windowText("veil", veil));
    ASSERT_NO_FATAL_FAILURE(settled());
  }
  ASSERT_EQ(currentDesktop(), home);
  desk.switchTo(static_cast<long>(away));
  ASSERT_NO_FATAL_FAILURE(settled());
  ASSERT_TRUE(testsupport::waitUntil([&] { return currentDesktop() == away; }, testsupport::kDesktopMs));
  EXPECT_TRUE(testsupport::waitUntil([&] { return mapped(panel); }, testsupport::kDesktopMs))
      << qPrintable(windowText("panel", panel));
}

// The full-screen veil sent to another workspace by a pager, then the key
// viewer or the preferences shown from the panel (kept in front of the
// full-screen veil): the window comes up on the user's workspace, and the
// user stays there.
TEST_P(PanelPathsX11, AWindowKeptInFrontOfTheVeilAwayComesUpWithTheUser) {
  const struct {
    const char *name;
    std::function<QWidget &()> show;
  } windows[] = {
      {"the key viewer",
       [] {
         WinKey::get().Show();
         return std::ref(static_cast<QWidget &>(WinKey::get()));
       }},
      {"the preferences",
       [] {
         Fncts::ShowToFront(&WinPref::get());
         return std::ref(static_cast<QWidget &>(WinPref::get()));
       }},
  };
  ASSERT_NO_FATAL_FAILURE(showFullScreenVeil());
  WinTransp &veil = WinTransp::get();
  testsupport::DesktopX desk;
  unsigned long home = 0, away = 0;
  ASSERT_NO_FATAL_FAILURE(sendAwayByPager(veil, home, away));
  for (const auto &window : windows) {
    SCOPED_TRACE(window.name);
    QWidget &w = window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testsupport::kDesktopMs)) << qPrintable(windowText(window.name, w));
    ASSERT_NO_FATAL_FAILURE(settled());
    QTest::qWait(300);
    ASSERT_NO_FATAL_FAILURE(settled());
    EXPECT_EQ(currentDesktop(), home) << window.name << " on desktop " << desktopOf(w.winId());
    EXPECT_TRUE(desktopOf(w.winId()) == home && mapped(w)) << qPrintable(windowText(window.name, w));
    w.close();
    ASSERT_NO_FATAL_FAILURE(settled());
    if (currentDesktop() != home) {
      desk.switchTo(static_cast<long>(home));
      ASSERT_NO_FATAL_FAILURE(settled());
    }
  }
}

// The panel made full screen by a pager while the full-screen veil has the
// keyboard (taken back), then sent to another workspace by a pager and the
// user gone there, About opened over it, and the user back on the veil's
// workspace by the window manager's own key: About and the panel come
// along, and About is in front of the panel and the veil, where a real
// click reaches it. (fluxbox moves a window whose full screen went while
// another had the keyboard into the layer of each window that takes the
// keyboard from then on, with the windows transient for it but not with
// theirs: About, transient for the panel transient for the veil again,
// stays under the two.)
TEST_P(PanelPathsX11, AboutBroughtToTheFullScreenVeilsWorkspaceStaysInFrontOfIt) {
  ASSERT_NO_FATAL_FAILURE(showFullScreenVeil());
  WinMain &panel = WinMain::get();
  WinTransp &veil = WinTransp::get();
  testsupport::DesktopX desk;
  desk.activate(veil.winId());
  ASSERT_NO_FATAL_FAILURE(settled());
  {
    testsupport::StateChangeSeen changed(panel, static_cast<uint32_t>(x.atom("_NET_WM_STATE")));
    x.sendToRoot(panel.winId(), "_NET_WM_STATE", {1, static_cast<long>(x.atom("_NET_WM_STATE_FULLSCREEN")), 0, 2});
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return changed.seen && !x.hasWmState(panel.winId(), "_NET_WM_STATE_FULLSCREEN"); },
                               testsupport::kDesktopMs))
        << "the pager's full screen of the panel was not taken back";
  }
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  unsigned long home = 0, away = 0;
  ASSERT_NO_FATAL_FAILURE(sendAwayByPager(panel, home, away));
  desk.switchTo(static_cast<long>(away));
  ASSERT_TRUE(testsupport::waitUntil([&] { return currentDesktop() == away; }, testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(settled());
  const auto backHome = [&](WinInfos &about) {
    const auto withTheUserOn = [&](unsigned long desktop) {
      return currentDesktop() == desktop && desktopOf(about.winId()) == desktop &&
             desktopOf(panel.winId()) == desktop && mapped(about) && mapped(panel);
    };
    const auto order = [&] {
      return QStringLiteral("server stacking: About %1, panel %2, veil %3")
          .arg(desk.serverIndex(about.winId()))
          .arg(desk.serverIndex(panel.winId()))
          .arg(desk.serverIndex(veil.winId()));
    };
    const auto inFront = [&] {
      const qsizetype a = desk.serverIndex(about.winId());
      return a > desk.serverIndex(panel.winId()) && a > desk.serverIndex(veil.winId()) &&
             desk.frameAt(about.geometry().center()) == desk.frameOf(about.winId());
    };
    ASSERT_NO_FATAL_FAILURE(settled());
    ASSERT_NO_FATAL_FAILURE(press(&testsupport::WindowManagerKeys::previousWorkspace));
    ASSERT_NO_FATAL_FAILURE(settled());
    ASSERT_TRUE(testsupport::waitUntil([&] { return withTheUserOn(home); }, testsupport::kDesktopMs))
        << qPrintable(windowText("About", about)) << "; " << qPrintable(windowText("panel", panel));
    ASSERT_NO_FATAL_FAILURE(settled());
    ASSERT_NO_FATAL_FAILURE(settled());
    EXPECT_TRUE(testsupport::waitUntil(inFront, testsupport::kDesktopMs)) << qPrintable(order());
  };
  ASSERT_NO_FATAL_FAILURE(whileAboutIsUp(backHome));
}

// The full-screen veil, with the panel and the preferences kept in front
// of it, left by the user for the next workspace (the window manager's
// key, a pager's switch), then sent on to another workspace by a pager
// while the user is away: the user stays where they went, each time.
TEST_P(PanelPathsX11, TheUserLeavingTheFullScreenVeilStaysWhereTheyWent) {
  ASSERT_NO_FATAL_FAILURE(showFullScreenVeil());
  WinTransp &veil = WinTransp::get();
  Fncts::ShowToFront(&WinPref::get());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&WinPref::get(), testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  testsupport::DesktopX desk;
  const long desktops = static_cast<long>(x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0));
  ASSERT_GE(desktops, 3);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const long home = static_cast<long>(desktopOf(veil.winId())), away = (home + 1) % desktops;
    ASSERT_EQ(static_cast<long>(currentDesktop()), home);
    if (round % 2 == 0)
      ASSERT_NO_FATAL_FAILURE(press(&testsupport::WindowManagerKeys::nextWorkspace));
    else
      desk.switchTo(away);
    // (Taken back at once, the user is never seen away.)
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return static_cast<long>(currentDesktop()) != home; }, testsupport::kDesktopMs))
        << "the user never left " << home;
    ASSERT_NO_FATAL_FAILURE(veilSettled());
    EXPECT_EQ(static_cast<long>(currentDesktop()), away) << "left for " << away;
    const long further = (away + 1) % desktops;
    desk.toDesktop(veil.winId(), further);
    ASSERT_TRUE(testsupport::waitUntil([&] { return static_cast<long>(desktopOf(veil.winId())) == further; },
                                       testsupport::kDesktopMs));
    ASSERT_NO_FATAL_FAILURE(veilSettled());
    EXPECT_EQ(static_cast<long>(currentDesktop()), away) << "the veil sent to " << further;
    if (HasFailure())
      return;
    desk.switchTo(further);
    ASSERT_TRUE(testsupport::waitUntil([&] { return static_cast<long>(currentDesktop()) == further; },
                                       testsupport::kDesktopMs));
    ASSERT_NO_FATAL_FAILURE(veilSettled());
  }
}

// The program back to the front (the user back on the panel's workspace
// from an empty one, a click on the panel) brings forward only the windows
// where the user is: the preferences and the windowed veil, sent to another
// workspace by a pager, stay there, and the user stays with the panel,
// round after round.
TEST_P(PanelPathsX11, TheProgramBackToTheFrontLeavesTheUserWithThePanel) {
  Shell::get().InstallPlatformHooks();
  QTest::mouseClick(WinMain::get().SegButtFront, Qt::LeftButton);
  WinTransp &veil = WinTransp::get();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  WinPref &prefs = WinPref::get();
  Fncts::ShowToFront(&prefs);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&prefs, testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(settled());
  unsigned long home = 0, away = 0;
  ASSERT_NO_FATAL_FAILURE(sendAwayByPager(prefs, home, away));
  ASSERT_NO_FATAL_FAILURE(sendAwayByPager(veil, home, away));
  const unsigned long empty = away + 1;
  ASSERT_GE(x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0), empty + 1);
  testsupport::DesktopX desk;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    desk.switchTo(static_cast<long>(empty));
    ASSERT_TRUE(testsupport::waitUntil([&] { return currentDesktop() == empty && !QGuiApplication::focusWindow(); },
                                       testsupport::kDesktopMs))
        << "a window of the program still has the keyboard on " << currentDesktop();
    App::get().AppIsFront = false; // what the program coming back sets again
    desk.switchTo(static_cast<long>(home));
    ASSERT_TRUE(testsupport::waitUntil([&] { return currentDesktop() == home; }, testsupport::kDesktopMs));
    ASSERT_NO_FATAL_FAILURE(settled());
    ASSERT_TRUE(clickReachesPanel()) << qPrintable(stackingText());
    ASSERT_TRUE(testsupport::waitUntil([&] { return App::get().AppIsFront; }, testsupport::kDesktopMs))
        << "the program never came back to the front, the user on " << currentDesktop();
    ASSERT_NO_FATAL_FAILURE(veilSettled());
    ASSERT_NO_FATAL_FAILURE(settled());
    EXPECT_EQ(currentDesktop(), home);
    EXPECT_EQ(desktopOf(prefs.winId()), away) << "the preferences";
    EXPECT_EQ(desktopOf(veil.winId()), away) << "the veil";
    if (HasFailure())
      return;
  }
}

// About up over the panel, in front of the full-screen veil, and a pager's
// maximise of the veil (taken back): About stays in front of the panel and
// the veil, as the server stacks them.
TEST_P(PanelPathsX11, AboutStaysInFrontOfTheFullScreenVeilMaximisedByAPager) {
  ASSERT_NO_FATAL_FAILURE(showFullScreenVeil());
  WinMain &panel = WinMain::get();
  WinTransp &veil = WinTransp::get();
  testsupport::DesktopX desk;
  const QString veilId = QString::number(veil.winId());
  ASSERT_NO_FATAL_FAILURE(whileAboutIsUp([&](WinInfos &about) {
    ASSERT_NO_FATAL_FAILURE(settled());
    const auto inFront = [&] {
      const qsizetype a = desk.serverIndex(about.winId());
      return a > desk.serverIndex(panel.winId()) && a > desk.serverIndex(veil.winId());
    };
    const auto order = [&] {
      return QStringLiteral("server stacking: About %1, panel %2, veil %3")
          .arg(desk.serverIndex(about.winId()))
          .arg(desk.serverIndex(panel.winId()))
          .arg(desk.serverIndex(veil.winId()));
    };
    ASSERT_TRUE(testsupport::waitUntil(inFront, testsupport::kDesktopMs)) << qPrintable(order());
    ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"),
                                   {QStringLiteral("-i"), QStringLiteral("-r"), veilId, QStringLiteral("-b"),
                                    QStringLiteral("add,maximized_vert,maximized_horz")}),
              0);
    ASSERT_NO_FATAL_FAILURE(settled());
    EXPECT_TRUE(testsupport::waitUntil([&] { return !x.hasWmState(veil.winId(), "_NET_WM_STATE_MAXIMIZED_VERT"); },
                                       testsupport::kDesktopMs));
    ASSERT_NO_FATAL_FAILURE(settled());
    EXPECT_TRUE(testsupport::waitUntil(inFront, testsupport::kDesktopMs)) << qPrintable(order());
  }));
}

// The windowed veil given the keyboard and the window manager's own
// full-screen key pressed on it, again and again: each full screen is taken
// back, the veil at its windowed rectangle. (fluxbox deletes _NET_WM_STATE
// as the last state goes, and Qt, which reads nothing from a deleted
// property, then takes the same full screen given again for no change.)
TEST_P(PanelPathsX11, OwnFullScreenKeyOnTheWindowedVeilIsTakenBackEachTime) {
  QTest::mouseClick(WinMain::get().SegButtFront, Qt::LeftButton);
  WinTransp &veil = WinTransp::get();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  const QRect windowed = veil.geometry();
  const QString veilId = QString::number(veil.winId());
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-a"), veilId}), 0);
    // The window manager's key goes to the window with the keyboard.
    ASSERT_TRUE(testsupport::waitUntil([&] { return veil.isActiveWindow() && x.inputFocus() == veil.winId(); },
                                       testsupport::kDesktopMs));
    ASSERT_NO_FATAL_FAILURE(veilSettled());
    testsupport::StateChangeSeen fullScreen(veil, static_cast<uint32_t>(x.atom("_NET_WM_STATE")));
    ASSERT_NO_FATAL_FAILURE(press(&testsupport::WindowManagerKeys::fullScreen));
    ASSERT_NO_FATAL_FAILURE(settled());
    ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreen.seen; }, testsupport::kDesktopMs))
        << "the key did not reach " << qPrintable(wm.name());
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
          return !x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") && veil.geometry() == windowed &&
                 x.origin(veil.winId()) == windowed.topLeft();
        },
        testsupport::kDesktopMs))
        << qPrintable(windowText("veil", veil)) << ", desktop full screen "
        << x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") << ", windowed at "
        << qPrintable(shownRect(windowed));
    ASSERT_NO_FATAL_FAILURE(veilSettled());
  }
}

// The full screen taken from the veil by a pager, as it is, then while About
// is up: the program asks it again, and the veil is full screen over the
// whole screen, not a window of the screen's size moved down by a title
// bar.
TEST_P(PanelPathsX11, FullScreenTakenByAPagerIsGivenBackOverTheScreen) {
  ASSERT_NO_FATAL_FAILURE(showFullScreenVeil());
  WinTransp &veil = WinTransp::get();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const auto takenAndGivenBack = [&] {
    x.sendToRoot(veil.winId(), "_NET_WM_STATE",
                 {0 /* remove */, static_cast<long>(x.atom("_NET_WM_STATE_FULLSCREEN")), 0, 2, 0});
    ASSERT_NO_FATAL_FAILURE(settled());
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
          return x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") && veil.geometry() == screen &&
                 x.origin(veil.winId()) == screen.topLeft();
        },
        testsupport::kDesktopMs))
        << qPrintable(windowText("veil", veil)) << ", on the server at " << x.origin(veil.winId()).x() << ","
        << x.origin(veil.winId()).y() << ", desktop full screen "
        << x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN");
    ASSERT_NO_FATAL_FAILURE(settled());
  };
  {
    SCOPED_TRACE("the program not blocked");
    ASSERT_NO_FATAL_FAILURE(takenAndGivenBack());
  }
  SCOPED_TRACE("About up");
  ASSERT_NO_FATAL_FAILURE(whileAboutIsUp([&](WinInfos &) { takenAndGivenBack(); }));
}

// The window manager's own full-screen key on the panel, as started and
// after a drag: taken back each time, the panel at its place.
class PanelFullScreenKeyX11 : public PanelPathsX11 {};

TEST_P(PanelFullScreenKeyX11, OwnFullScreenKeyOnThePanelIsTakenBackAtItsPlace) {
  WinMain &panel = WinMain::get();
  ASSERT_NO_FATAL_FAILURE(settled());
  // As started, after a drag by its title bar, then over the full-screen
  // veil.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      const QPoint before = panel.pos();
      dragByTitle({-400, 300});
      ASSERT_TRUE(testsupport::waitUntil([&] { return panel.pos() != before; }, testsupport::kDesktopMs));
    } else if (round == 2) {
      ASSERT_NO_FATAL_FAILURE(showFullScreenVeil());
    }
    ASSERT_NO_FATAL_FAILURE(settled());
    ASSERT_TRUE(clickReachesPanel());
    ASSERT_NO_FATAL_FAILURE(settled());
    const QRect before = panel.geometry();
    testsupport::StateChangeSeen fullScreen(panel, static_cast<uint32_t>(x.atom("_NET_WM_STATE")));
    ASSERT_NO_FATAL_FAILURE(press(&testsupport::WindowManagerKeys::fullScreen));
    ASSERT_NO_FATAL_FAILURE(settled());
    ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreen.seen; }, testsupport::kDesktopMs))
        << "the key did not reach " << qPrintable(wm.name());
    const auto asBefore = [&] {
      return !x.hasWmState(panel.winId(), "_NET_WM_STATE_FULLSCREEN") && !panel.isFullScreen() &&
             panel.geometry() == before && x.origin(panel.winId()) == before.topLeft();
    };
    EXPECT_TRUE(testsupport::waitUntil(asBefore, testsupport::kDesktopMs))
        << "at " << qPrintable(shownRect(panel.geometry())) << " (server " << x.origin(panel.winId()).x() << ","
        << x.origin(panel.winId()).y() << "), was " << qPrintable(shownRect(before)) << ", full screen "
        << x.hasWmState(panel.winId(), "_NET_WM_STATE_FULLSCREEN") << ", kept "
        << qPrintable(shownRect(WindowKeeper::of(panel).windowedRect()));
    // The title bar and its close box are on the screen.
    const QList<unsigned long> extents = x.longs(panel.winId(), "_NET_FRAME_EXTENTS");
    EXPECT_GE(x.origin(panel.winId()).y() - static_cast<int>(extents.value(2)), 0);
  }
}

// A pager's (or a toggle key's) maximises and full screen that a window
// has no box for (the panel and About none, the preferences the full
// screen), one after another, twice over, each sent as soon as the window
// shows back at its place: the window manager's answer to the program's way
// back from one comes as the next is asked. Each window ends at its place
// and size, holding none of the states, and stays there once the window
// manager has answered everything.
TEST_P(PanelPathsX11, RefusedStatesOneAfterAnotherLeaveEachWindowAtItsPlace) {
  const auto oneAfterAnother = [&](QWidget &w) {
    ASSERT_NO_FATAL_FAILURE(settled());
    const unsigned long id = w.winId();
    const QRect place = w.geometry();
    // Where the server has it: under IceWM, About is 2,2 off where Qt has
    // it until the program moves it.
    const QPoint shown = x.origin(id);
    const auto atPlace = [&] {
      for (const char *state :
           {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"})
        if (x.hasWmState(id, state))
          return false;
      // Where it was as Qt has it, or as the screen shows it: under IceWM
      // Qt may take the server's place for About's on the way.
      return w.windowState() == Qt::WindowNoState && w.size() == place.size() &&
             (w.geometry().topLeft() == place.topLeft() || x.origin(id) == shown);
    };
    const auto where = [&] {
      return QStringLiteral("at %1 (the server has it at %2,%3), was %4 (%5,%6)")
          .arg(shownRect(w.geometry()))
          .arg(x.origin(id).x())
          .arg(x.origin(id).y())
          .arg(shownRect(place))
          .arg(shown.x())
          .arg(shown.y());
    };
    const bool maximises = WindowBoxes::BoxesOf(w).maximise;
    for (int round = 0; round < 2; ++round)
      for (const char *request :
           {"add,maximized_vert,maximized_horz", "add,maximized_vert", "add,maximized_horz", "add,fullscreen"}) {
        if (maximises && QByteArray(request).contains("maximized"))
          continue;
        SCOPED_TRACE(request);
        ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"),
                                       {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(id),
                                        QStringLiteral("-b"), QString::fromLatin1(request)}),
                  0);
        ASSERT_TRUE(x.windowManagerCaughtUp());
        EXPECT_TRUE(testsupport::waitUntil(atPlace, testsupport::kDesktopMs)) << qPrintable(where());
      }
    ASSERT_NO_FATAL_FAILURE(settled());
    EXPECT_TRUE(testsupport::waitUntil(atPlace, testsupport::kDesktopMs)) << qPrintable(where());
    ASSERT_NO_FATAL_FAILURE(settled());
    EXPECT_TRUE(atPlace()) << qPrintable(where());
  };
  {
    SCOPED_TRACE("panel");
    oneAfterAnother(WinMain::get());
  }
  {
    SCOPED_TRACE("preferences");
    WinPref::get().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&WinPref::get(), testsupport::kDesktopMs));
    oneAfterAnother(WinPref::get());
    WinPref::get().hide();
  }
  SCOPED_TRACE("About");
  whileAboutIsUp([&](WinInfos &about) { oneAfterAnother(about); });
}

// The veil on another workspace than the user's, where a pager sent it, and
// made full screen there: by the user's Shift+click on the panel, then asked
// again by the program once a pager has taken the full screen away. IceWM
// takes the user to a window of another workspace made full screen,
// whoever asks: the user stays where they are all the same, and the veil is
// full screen.
class VeilAwayFullScreenX11 : public PanelPathsX11 {
protected:
  // The pager sends the veil to the workspace after the user's; the user
  // stays.
  void sendVeilAway() {
    WinTransp &veil = WinTransp::get();
    const unsigned long home = currentDesktop();
    x.sendToRoot(veil.winId(), "_NET_WM_DESKTOP", {static_cast<long>(home + 1), 2});
    ASSERT_NO_FATAL_FAILURE(settled());
    ASSERT_TRUE(testsupport::waitUntil([&] { return desktopOf(veil.winId()) == home + 1; }, testsupport::kDesktopMs));
    ASSERT_EQ(currentDesktop(), home);
  }
  // The user is still on `home` once the window manager and the program
  // are done, and the veil is full screen over the screen.
  void fullScreenWithTheUserOn(unsigned long home) {
    WinTransp &veil = WinTransp::get();
    const auto describe = [&] {
      return QStringLiteral("user on desktop %1, veil on %2 at %3, desktop full screen %4")
          .arg(static_cast<long>(currentDesktop()))
          .arg(static_cast<long>(desktopOf(veil.winId())))
          .arg(shownRect(veil.geometry()))
          .arg(x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN"));
    };
    ASSERT_NO_FATAL_FAILURE(settled());
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
          return x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") &&
                 veil.geometry() == QGuiApplication::primaryScreen()->geometry();
        },
        testsupport::kDesktopMs))
        << qPrintable(describe());
    ASSERT_NO_FATAL_FAILURE(settled());
    QTest::qWait(300);
    ASSERT_NO_FATAL_FAILURE(settled());
    EXPECT_EQ(currentDesktop(), home) << qPrintable(describe());
    EXPECT_TRUE(veil.fullScreenState());
  }
};

TEST_P(VeilAwayFullScreenX11, TheUserStaysOnTheirWorkspace) {
  WinMain &panel = WinMain::get();
  ASSERT_GE(x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0), 2ul);
  QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
  WinTransp &veil = WinTransp::get();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(veilSettled());
  const unsigned long home = currentDesktop();
  {
    SCOPED_TRACE("Shift+click on the panel");
    ASSERT_NO_FATAL_FAILURE(sendVeilAway());
    fake.keys.shiftDown = true;
    x.click(panel.SegButtFront->mapToGlobal(panel.SegButtFront->rect().center()));
    const bool clicked = testsupport::waitUntil([&] { return veil.fullScreenState(); }, testsupport::kDesktopMs);
    fake.keys.shiftDown = false;
    ASSERT_TRUE(clicked) << "the click did not reach the veil button";
    ASSERT_NO_FATAL_FAILURE(fullScreenWithTheUserOn(home));
  }
  {
    SCOPED_TRACE("the full screen taken away by a pager");
    ASSERT_NO_FATAL_FAILURE(veilSettled());
    ASSERT_NO_FATAL_FAILURE(sendVeilAway());
    x.sendToRoot(veil.winId(), "_NET_WM_STATE",
                 {0 /* remove */, static_cast<long>(x.atom("_NET_WM_STATE_FULLSCREEN")), 0, 2, 0});
    ASSERT_NO_FATAL_FAILURE(fullScreenWithTheUserOn(home));
  }
}

std::string windowManagerName(const ::testing::TestParamInfo<WindowManager> &info) {
  return info.param == WindowManager::IceWm ? "IceWm" : "Fluxbox";
}

INSTANTIATE_TEST_SUITE_P(, PanelPathsX11, ::testing::Values(WindowManager::IceWm, WindowManager::Fluxbox),
                         windowManagerName);
INSTANTIATE_TEST_SUITE_P(, PanelFullScreenKeyX11, ::testing::Values(WindowManager::IceWm, WindowManager::Fluxbox),
                         windowManagerName);
INSTANTIATE_TEST_SUITE_P(, VeilAwayFullScreenX11, ::testing::Values(WindowManager::IceWm), windowManagerName);

// ---------------------------------------------------------------------------
// A window that blocks the program and the user's workspace switches.

// How the user leaves the workspace and comes back.
enum class Away {
  Switch,        // the window manager's key to the next workspace, then back
  TakeTheWindow, // IceWM's key that takes the active window along, then back
  SentByPager    // a pager sends the blocking window, then its owner, to the next workspace: the user stays
};

struct ModalCase {
  WindowManager wm;
  Away away;
  bool colourPicker; // else About
};

class ModalWorkspaceX11 : public WmIceFluxX11, public ::testing::WithParamInterface<ModalCase> {
protected:
  ModalWorkspaceX11() : WmIceFluxX11(GetParam().wm) {}

  // The blocking window and the panel it belongs to are on the user's
  // workspace, mapped.
  bool keptWithTheUser(QWidget &modal) {
    WinMain &panel = WinMain::get();
    const unsigned long current = currentDesktop();
    return desktopOf(modal.winId()) == current && desktopOf(panel.winId()) == current && mapped(modal) && mapped(panel);
  }
  QString describe(QWidget &modal) {
    return QStringLiteral("user on desktop %1; %2; %3")
        .arg(static_cast<long>(currentDesktop()))
        .arg(windowText("blocking window", modal), windowText("panel", WinMain::get()));
  }
  // The user goes to `desktop` (by the keys of the case) and stays there:
  // it is still the current desktop once the window manager and the
  // program are done, and the windows are with the user.
  void goesTo(QWidget &modal, unsigned long desktop, bool back) {
    SCOPED_TRACE(back ? "back" : "away");
    const bool take = GetParam().away == Away::TakeTheWindow && !back;
    using Keys = testsupport::WindowManagerKeys;
    if (GetParam().away == Away::SentByPager)
      x.sendToRoot(back ? WinMain::get().winId() : modal.winId(), "_NET_WM_DESKTOP",
                   {static_cast<long>(desktop + 1), 2});
    else
      ASSERT_NO_FATAL_FAILURE(press(take ? &Keys::takeToNext : back ? &Keys::previousWorkspace : &Keys::nextWorkspace));
    ASSERT_NO_FATAL_FAILURE(endsWithTheUserOn(modal, desktop));
  }
  // Once the window manager and the program are done, the user is on
  // `desktop` and stays there, the windows with the user.
  void endsWithTheUserOn(QWidget &modal, unsigned long desktop) {
    ASSERT_NO_FATAL_FAILURE(settled());
    EXPECT_TRUE(testsupport::waitUntil([&] { return currentDesktop() == desktop; }, testsupport::kDesktopMs))
        << qPrintable(describe(modal));
    EXPECT_TRUE(testsupport::waitUntil([&] { return keptWithTheUser(modal); }, testsupport::kDesktopMs))
        << qPrintable(describe(modal));
    // Nothing takes the user away again.
    ASSERT_NO_FATAL_FAILURE(settled());
    QTest::qWait(300);
    ASSERT_NO_FATAL_FAILURE(settled());
    EXPECT_EQ(currentDesktop(), desktop) << qPrintable(describe(modal));
    EXPECT_TRUE(keptWithTheUser(modal)) << qPrintable(describe(modal));
  }
  void roundTrip(QWidget &modal) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal, testsupport::kDesktopMs));
    ASSERT_TRUE(testsupport::waitUntil([&] { return modal.isActiveWindow(); }, testsupport::kDesktopMs));
    ASSERT_NO_FATAL_FAILURE(settled());
    const unsigned long home = currentDesktop();
    ASSERT_GE(x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0), 2ul);
    ASSERT_TRUE(keptWithTheUser(modal)) << qPrintable(describe(modal));
    const bool stays = GetParam().away == Away::SentByPager;
    if (stays) {
      // The user clicks the blocked panel first, as one does: the window
      // manager gives it the keyboard, which the program hands on.
      WinMain &panel = WinMain::get();
      x.click(panel.mapToGlobal(QPoint(panel.width() - 8, panel.height() - 6)));
      ASSERT_NO_FATAL_FAILURE(settled());
      ASSERT_TRUE(testsupport::waitUntil([&] { return modal.isActiveWindow(); }, testsupport::kDesktopMs));
    }
    goesTo(modal, stays ? home : home + 1, false);
    goesTo(modal, home, true);
  }
};

TEST_P(ModalWorkspaceX11, BlockingWindowAndItsOwnerStayWithTheUser) {
  if (!GetParam().colourPicker) {
    bool ran = false;
    WinInfos::setModalRunnerForTests([&](WinInfos &about) {
      ran = true;
      roundTrip(about);
      about.FermeFentr();
    });
    WinInfos::get().ShowModal();
    WinInfos::setModalRunnerForTests(nullptr);
    EXPECT_TRUE(ran);
    return;
  }
  // Qt's own colour dialog, from inside its modal loop.
  platform::QtDialogs realDialogs;
  EXPECT_TRUE(testsupport::duringModal<QColorDialog>(
      [&] { realDialogs.pickColor(QColor(Qt::red), QStringLiteral("Couleur"), false); },
      [&](QColorDialog &dialog) { roundTrip(dialog); }))
      << "the colour dialog never came up";
}

// The veil sent to another workspace by a pager, then minimised there from
// the task bar while About is up: the window manager leaves the windows of
// the other workspaces iconic, and the veil, which has no minimise box, is
// shown again only once the user is on its workspace (a map of it
// elsewhere would take the user there). The user stays with About; on the
// veil's workspace the veil is shown.
class VeilAwayX11 : public ModalWorkspaceX11 {};

TEST_P(VeilAwayX11, AVeilMinimisedOnAnotherWorkspaceLeavesTheUserWithTheBlockingWindow) {
  WinMain &panel = WinMain::get();
  QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
  WinTransp &veil = WinTransp::get();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(settled());
  const unsigned long home = currentDesktop();
  const unsigned long away = home + 1;
  ASSERT_GE(x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0), away + 1);
  const QString veilId = QString::number(veil.winId());
  ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), veilId,
                                                            QStringLiteral("-t"), QString::number(away)}),
            0);
  ASSERT_NO_FATAL_FAILURE(settled());
  ASSERT_TRUE(testsupport::waitUntil([&] { return desktopOf(veil.winId()) == away; }, testsupport::kDesktopMs));
  bool ran = false;
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    ran = true;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about, testsupport::kDesktopMs));
    ASSERT_NO_FATAL_FAILURE(settled());
    ASSERT_TRUE(keptWithTheUser(about)) << qPrintable(describe(about));
    ASSERT_EQ(testsupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), veilId}), 0);
    ASSERT_NO_FATAL_FAILURE(settled());
    QTest::qWait(300);
    ASSERT_NO_FATAL_FAILURE(settled());
    EXPECT_EQ(currentDesktop(), home) << qPrintable(describe(about)) << "; " << qPrintable(windowText("veil", veil));
    EXPECT_TRUE(keptWithTheUser(about)) << qPrintable(describe(about));
    about.FermeFentr();
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests(nullptr);
  EXPECT_TRUE(ran);
  ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-s"), QString::number(away)}), 0);
  ASSERT_NO_FATAL_FAILURE(settled());
  EXPECT_TRUE(testsupport::waitUntil([&] { return currentDesktop() == away && mapped(veil); }, testsupport::kDesktopMs))
      << qPrintable(windowText("veil", veil)) << ", the user on " << currentDesktop();
}

// A pager sends About to the next workspace as soon as the window manager
// shows it, before the program has read anything of its showing (a program
// busy for a moment, a quick pager): the user stays, and About and the
// panel come back to the user's workspace.
class ModalSentAwayAtOnceX11 : public ModalWorkspaceX11 {};

TEST_P(ModalSentAwayAtOnceX11, TheUserStaysAndTheBlockingWindowComesBack) {
  ASSERT_NO_FATAL_FAILURE(settled());
  const unsigned long home = currentDesktop();
  ASSERT_GE(x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0), home + 2);
  bool ran = false;
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    ran = true;
    const unsigned long id = about.winId();
    ASSERT_TRUE(testsupport::shownOnTheServer(x, id)) << "About was never shown";
    x.sendToRoot(id, "_NET_WM_DESKTOP", {static_cast<long>(home + 1), 2});
    ASSERT_TRUE(testsupport::untilOnTheServer([&] { return desktopOf(id) == home + 1; }))
        << "the pager did not send About away";
    ASSERT_NO_FATAL_FAILURE(endsWithTheUserOn(about, home));
    about.FermeFentr();
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests(nullptr);
  EXPECT_TRUE(ran);
}

std::string modalCaseName(const ::testing::TestParamInfo<ModalCase> &info) {
  const ModalCase &c = info.param;
  std::string name = c.wm == WindowManager::IceWm ? "IceWm" : "Fluxbox";
  name += c.away == Away::Switch ? "Switch" : c.away == Away::TakeTheWindow ? "TakeTheWindow" : "SentByPager";
  name += c.colourPicker ? "ColourPicker" : "About";
  return name;
}

INSTANTIATE_TEST_SUITE_P(, ModalWorkspaceX11,
                         ::testing::Values(ModalCase{WindowManager::IceWm, Away::TakeTheWindow, false},
                                           ModalCase{WindowManager::IceWm, Away::Switch, false},
                                           ModalCase{WindowManager::IceWm, Away::TakeTheWindow, true},
                                           ModalCase{WindowManager::IceWm, Away::SentByPager, false},
                                           ModalCase{WindowManager::IceWm, Away::SentByPager, true},
                                           ModalCase{WindowManager::Fluxbox, Away::Switch, false},
                                           ModalCase{WindowManager::Fluxbox, Away::Switch, true}),
                         modalCaseName);
INSTANTIATE_TEST_SUITE_P(, ModalSentAwayAtOnceX11,
                         ::testing::Values(ModalCase{WindowManager::IceWm, Away::SentByPager, false}), modalCaseName);
INSTANTIATE_TEST_SUITE_P(, VeilAwayX11,
                         ::testing::Values(ModalCase{WindowManager::IceWm, Away::Switch, false},
                                           ModalCase{WindowManager::Fluxbox, Away::Switch, false}),
                         modalCaseName);

} // namespace
