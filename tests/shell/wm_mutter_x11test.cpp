// Under mutter (GNOME's window manager, started on X) and metacity, as their
// users meet them, with real keys and clicks: a switch of workspace with a
// window of the program shown holds, and so does the way back after one of
// them was moved on with the user; the veil hidden and shown (windowed or in
// full screen) comes back at its windowed rectangle, and the quit writes it;
// the blocking windows keep the keyboard through a workspace round trip; the
// first full screen leaves the panel in front of the veil where a click
// lands, and so do the veil's ways in and out of full screen once the user
// has been on other workspaces; About stays in front of the panel through a
// pager's full screen asked for the panel; the preferences opened over the
// panel leave it in front, where a click on it lands.
#include "about/WinInfos.h"
#include "app/App.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/widgets/QtDialogs.h"
#include "prefs/WinPref.h"
#include "util/Fncts.h"

#include "DesktopWalk.h"
#include "ModalAnswer.h"
#include "QtPrint.h"
#include "TestSupport.h"
#include "WindowManagerKeys.h"
#include "panel_wm_fixture.h"

#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::WindowManager;

// How long a workspace switch is watched for an undo: mutter's comes within
// a few hundred milliseconds of the switch.
constexpr int kUndoWatchMs = 1500;

class UnderGnomeWm : public PanelUnderWindowManager<> {
protected:
  explicit UnderGnomeWm(WindowManager which = WindowManager::Mutter) : PanelUnderWindowManager<>(which) {}

  void TearDown() override {
    // The next test starts on the first workspace.
    if (currentDesktop() != 0)
      x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {0, 0});
    PanelUnderWindowManager<>::TearDown();
  }

  // One of the window manager's own keys, as its user presses it.
  void press(const char *testsupport::WindowManagerKeys::*command) {
    const testsupport::WindowManagerKeys *keys = testsupport::keysOf(wm.which());
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(testsupport::pressChord(x, keys->*command)) << "no such key under " << qPrintable(wm.name());
  }
  void tapKey(const char *keysym) { ASSERT_TRUE(testsupport::pressChord(x, keysym)) << keysym; }

  unsigned long currentDesktop() { return x.longs(x.root(), "_NET_CURRENT_DESKTOP").value(0, ~0ul); }
  unsigned long desktopOf(QWidget &w) { return x.longs(w.winId(), "_NET_WM_DESKTOP").value(0, ~0ul); }
  unsigned long activeWindow() { return x.longs(x.root(), "_NET_ACTIVE_WINDOW").value(0, 0); }
  // Shown by the window manager (ICCCM's WM_STATE normal, which only it writes).
  bool managedOnScreen(QWidget &w) { return x.longs(w.winId(), "WM_STATE").value(0, 0) == 1; }

  // The user is on `desktop` and stays there: nothing of the program takes
  // the switch back.
  void staysOn(unsigned long desktop, const char *after) {
    ASSERT_TRUE(testsupport::waitUntil([&] { return currentDesktop() == desktop; }, testsupport::kDesktopMs))
        << after << ": on workspace " << currentDesktop() << ", not " << desktop;
    EXPECT_FALSE(testsupport::waitUntil([&] { return currentDesktop() != desktop; }, kUndoWatchMs))
        << after << ": taken back to workspace " << currentDesktop();
    ASSERT_TRUE(x.windowManagerCaughtUp());
    EXPECT_EQ(currentDesktop(), desktop) << after;
  }

  // A real click on the middle of a control, waited for until the control
  // has it: a window manager may hold a click on a window that is not the
  // active one, and pass it on once it has activated the window. Given
  // once the screen shows the control there, as a user sees it: mutter
  // draws a window it maps, or one of a workspace the user switches to,
  // away from its place for a moment, and drops a click on it meanwhile.
  void clickOn(QWidget &control) {
    ASSERT_TRUE(x.windowManagerCaughtUp());
    // A user's clicks in turn, each its own (two quick ones would be a
    // double click).
    if (lastClick_.isValid() && lastClick_.elapsed() <= QApplication::doubleClickInterval())
      QTest::qWait(QApplication::doubleClickInterval() + 1 - static_cast<int>(lastClick_.elapsed()));
    lastClick_.start();
    QWidget *reached = nullptr;
    ReleaseWatch watch(&reached);
    control.installEventFilter(&watch);
    x.waitUntilShown(control.mapToGlobal(control.rect().center()));
    x.click(control.mapToGlobal(control.rect().center()));
    const bool got = testsupport::waitUntil([&] { return reached == &control; }, testsupport::kDesktopMs);
    control.removeEventFilter(&watch);
    ASSERT_TRUE(got) << "the click never reached " << qPrintable(control.objectName());
  }
  QElapsedTimer lastClick_;
  // Notes the first widget a mouse button's press or release reaches.
  struct ReleaseWatch : QObject {
    QWidget **reached;
    QEvent::Type type;
    explicit ReleaseWatch(QWidget **r, QEvent::Type t = QEvent::MouseButtonRelease) : reached(r), type(t) {}
    bool eventFilter(QObject *o, QEvent *e) override {
      if (e->type() == type && o->isWidgetType() && !*reached)
        *reached = static_cast<QWidget *>(o);
      return false;
    }
  };
  // The veil shown, then made full screen by the user's Shift+click.
  void veilIntoFullScreen() {
    ASSERT_NO_FATAL_FAILURE(showVeil());
    ASSERT_NO_FATAL_FAILURE(shiftClickVeilButton());
    ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
        << qPrintable(describe(WinTransp::get()));
  }
  // Says which window a click reached, and the veil.
  QString reachedText(QWidget *window) {
    return QStringLiteral("the click reached %1; veil %2")
        .arg(window ? window->objectName() : QStringLiteral("nothing"), describe(WinTransp::get()));
  }
  // The window a real press on the panel's readout reaches, once the window
  // manager has handled what came before; null for none.
  QWidget *windowAPressOnThePanelReaches() {
    if (!x.windowManagerCaughtUp() || !x.windowManagerCaughtUp())
      return nullptr;
    // A click of its own, not the second of a double click.
    if (lastClick_.isValid() && lastClick_.elapsed() <= QApplication::doubleClickInterval())
      QTest::qWait(QApplication::doubleClickInterval() + 1 - static_cast<int>(lastClick_.elapsed()));
    lastClick_.start();
    QWidget *reached = nullptr;
    ReleaseWatch watch(&reached, QEvent::MouseButtonPress);
    qApp->installEventFilter(&watch);
    QLabel &readout = *WinMain::get().StTextCoordMouse;
    // Once the screen shows what is there, as a user sees it (mutter draws
    // a window it maps away from its place for a moment).
    x.waitUntilShown(readout.mapToGlobal(readout.rect().center()));
    x.click(readout.mapToGlobal(readout.rect().center()));
    testsupport::waitUntil([&] { return reached != nullptr; }, testsupport::kDesktopMs);
    qApp->removeEventFilter(&watch);
    return reached ? reached->window() : nullptr;
  }
  // The veil button clicked by the user once the window manager has
  // finished with what came before (the veil's activation guard is over).
  void clickVeilButton() {
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_TRUE(testsupport::waitUntil([] { return Fncts::AinitProg && !WinTransp::get().TimerDrapWinT->isActive(); },
                                       testsupport::kDesktopMs));
    clickOn(*WinMain::get().SegButtFront);
  }
  void shiftClickVeilButton() {
    fake.keys.shiftDown = true;
    clickVeilButton();
    fake.keys.shiftDown = false;
  }
  void showVeil() {
    ASSERT_NO_FATAL_FAILURE(clickVeilButton());
    WinTransp &veil = WinTransp::get();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return veil.isVisible() && managedOnScreen(veil) && WinMain::get().SegButtFront->isChecked(); },
        testsupport::kDesktopMs));
  }
  void hideVeil() {
    ASSERT_NO_FATAL_FAILURE(clickVeilButton());
    WinTransp &veil = WinTransp::get();
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return !veil.isVisible() && x.longs(veil.winId(), "WM_STATE").value(0, 0) != 1; },
                               testsupport::kDesktopMs));
  }

  QString describe(QWidget &w) {
    return QStringLiteral("at %1 (server %2,%3), full screen %4 (desktop %5), shown %6, managed %7")
        .arg(shownRect(w.geometry()))
        .arg(x.origin(w.winId()).x())
        .arg(x.origin(w.winId()).y())
        .arg(w.isFullScreen())
        .arg(x.hasWmState(w.winId(), "_NET_WM_STATE_FULLSCREEN"))
        .arg(w.isVisible())
        .arg(managedOnScreen(w));
  }
  // The veil in a window at `r`, where the server has it too.
  bool windowedAt(const QRect &r) {
    WinTransp &veil = WinTransp::get();
    return veil.isVisible() && !veil.isFullScreen() && managedOnScreen(veil) &&
           !x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") && veil.geometry() == r &&
           x.origin(veil.winId()) == r.topLeft();
  }
  bool fullScreenOnScreen() {
    WinTransp &veil = WinTransp::get();
    return veil.isVisible() && veil.isFullScreen() && managedOnScreen(veil) &&
           x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") &&
           veil.geometry() == QGuiApplication::primaryScreen()->geometry();
  }

  static QString panelLine(const QPoint &p) {
    return QStringLiteral("Fenetre WinMain :@: %1,%2\n").arg(p.x()).arg(p.y());
  }
};

// The windows the program keeps in front, each shown as the user shows it.
struct KeptInFront {
  const char *name;
  std::function<QWidget &()> show;
};

void PrintTo(const KeptInFront &w, std::ostream *os) {
  *os << w.name;
}

const KeptInFront kKeptInFront[] = {
    {"veil",
     []() -> QWidget & {
       // Shown by its button, the real click given by the test.
       return WinTransp::get();
     }},
    {"preferences",
     []() -> QWidget & {
       Fncts::ShowToFront(&WinPref::get());
       return WinPref::get();
     }},
    {"key viewer",
     []() -> QWidget & {
       WinKey::get().Show();
       return WinKey::get();
     }},
};

class MutterWorkspaces : public UnderGnomeWm, public ::testing::WithParamInterface<KeptInFront> {
protected:
  QWidget &shown() {
    if (std::string(GetParam().name) == "veil")
      showVeil();
    QWidget &w = GetParam().show();
    EXPECT_TRUE(testsupport::waitUntil([&] { return w.isVisible() && managedOnScreen(w) && w.isActiveWindow(); },
                                       testsupport::kDesktopMs))
        << GetParam().name << " " << qPrintable(describe(w));
    return w;
  }
};

TEST_P(MutterWorkspaces, SwitchAwayAndBackHolds) {
  QWidget &w = shown();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(x.windowManagerCaughtUp());
  ASSERT_EQ(currentDesktop(), 0u);

  ASSERT_NO_FATAL_FAILURE(press(&testsupport::WindowManagerKeys::nextWorkspace));
  ASSERT_NO_FATAL_FAILURE(staysOn(1, "Ctrl+Alt+Right"));
  x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {2, 0}); // as wmctrl -s 2
  ASSERT_NO_FATAL_FAILURE(staysOn(2, "a pager's switch"));
  x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {0, 0});
  ASSERT_NO_FATAL_FAILURE(staysOn(0, "a pager's switch back"));

  // Back where they were left, the windows are there, shown, and the
  // panel, which the window does not have the keyboard from, takes a
  // real click.
  WinMain &panel = WinMain::get();
  EXPECT_TRUE(testsupport::waitUntil([&] { return managedOnScreen(panel) && managedOnScreen(w) && w.isVisible(); },
                                     testsupport::kDesktopMs))
      << "panel " << qPrintable(describe(panel)) << "; " << GetParam().name << " " << qPrintable(describe(w));
  ASSERT_NO_FATAL_FAILURE(clickOn(*panel.StTextCoordMouse));
}

TEST_P(MutterWorkspaces, MovedOnWithTheUserTheWayBackToThePanelHolds) {
  QWidget &w = shown();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(x.windowManagerCaughtUp());

  // mutter's "move to the workspace on the right", which the user follows.
  ASSERT_NO_FATAL_FAILURE(press(&testsupport::WindowManagerKeys::takeToNext));
  ASSERT_NO_FATAL_FAILURE(staysOn(1, "Ctrl+Shift+Alt+Right"));
  EXPECT_EQ(desktopOf(w), 1u) << GetParam().name;

  // Every way back to the panel's workspace.
  ASSERT_NO_FATAL_FAILURE(press(&testsupport::WindowManagerKeys::previousWorkspace));
  ASSERT_NO_FATAL_FAILURE(staysOn(0, "Ctrl+Alt+Left"));
  x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {1, 0});
  ASSERT_NO_FATAL_FAILURE(staysOn(1, "a pager's switch to the window"));
  x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {0, 0});
  ASSERT_NO_FATAL_FAILURE(staysOn(0, "a pager's switch to the panel"));

  WinMain &panel = WinMain::get();
  EXPECT_TRUE(testsupport::waitUntil([&] { return managedOnScreen(panel); }, testsupport::kDesktopMs))
      << qPrintable(describe(panel));
}

INSTANTIATE_TEST_SUITE_P(, MutterWorkspaces, ::testing::ValuesIn(kKeptInFront), [](const auto &info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

class MutterVeil : public UnderGnomeWm {};

TEST_F(MutterVeil, HiddenAndShownItComesBackAtItsPlaceAndTheQuitWritesIt) {
  ASSERT_NO_FATAL_FAILURE(showVeil());
  WinTransp &veil = WinTransp::get();
  ASSERT_TRUE(x.windowManagerCaughtUp());
  const QRect windowed = veil.geometry();
  ASSERT_TRUE(windowedAt(windowed)) << qPrintable(describe(veil));

  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NO_FATAL_FAILURE(hideVeil());
    // The quit while it is hidden writes where the user left it.
    EXPECT_TRUE(writtenAtQuit().contains(veilRectLine(windowed))) << qPrintable(describe(veil));
    ASSERT_NO_FATAL_FAILURE(showVeil());
    EXPECT_TRUE(testsupport::waitUntil([&] { return windowedAt(windowed); }, testsupport::kDesktopMs))
        << qPrintable(describe(veil)) << ", expected " << qPrintable(shownRect(windowed));
    ASSERT_TRUE(x.windowManagerCaughtUp());
    EXPECT_TRUE(windowedAt(windowed)) << qPrintable(describe(veil));
  }
  EXPECT_TRUE(writtenAtQuit().contains(veilRectLine(windowed)));
}

TEST_F(MutterVeil, ThePanelClosedByItsCommandIsWrittenWhereItWas) {
  WinMain &panel = WinMain::get();
  Fncts::ShowToFront(&panel);
  ASSERT_TRUE(testsupport::waitUntil([&] { return panel.isActiveWindow() && managedOnScreen(panel); },
                                     testsupport::kDesktopMs));
  ASSERT_TRUE(x.windowManagerCaughtUp());
  const QPoint place = panel.geometry().topLeft();
  ASSERT_EQ(x.origin(panel.winId()), place);

  // What Ctrl+W runs (the menu's "close the window" on the front window).
  App::get().MngFenetr(QString(), 0, false, true);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !panel.isVisible(); }, testsupport::kDesktopMs));
  EXPECT_TRUE(writtenAtQuit().contains(panelLine(place))) << "the panel now at " << qPrintable(describe(panel));
}

TEST_F(MutterVeil, FullScreenHiddenShownThenBackIsItsWindowAgain) {
  ASSERT_NO_FATAL_FAILURE(showVeil());
  WinTransp &veil = WinTransp::get();
  ASSERT_TRUE(x.windowManagerCaughtUp());
  const QRect windowed = veil.geometry();

  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NO_FATAL_FAILURE(shiftClickVeilButton());
    ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
        << qPrintable(describe(veil));
    ASSERT_NO_FATAL_FAILURE(hideVeil());
    ASSERT_NO_FATAL_FAILURE(showVeil());
    EXPECT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
        << "shown again: " << qPrintable(describe(veil));
    ASSERT_NO_FATAL_FAILURE(shiftClickVeilButton());
    EXPECT_TRUE(testsupport::waitUntil([&] { return windowedAt(windowed) && !veil.returningToWindow(); },
                                       testsupport::kDesktopMs))
        << "back: " << qPrintable(describe(veil)) << ", expected " << qPrintable(shownRect(windowed));
    EXPECT_TRUE(writtenAtQuit().contains(veilRectLine(windowed)));
  }
}

class MutterDialogs : public UnderGnomeWm {
protected:
  // With `dialog` up and blocking the program: to the next workspace and
  // back with mutter's keys; the dialog is then the active window, and the
  // key `answer` (Return or Escape) reaches it.
  void roundTripKeepsTheKeyboard(QWidget &shown, const char *answer) {
    // Closed, it is deleted: its pointer then reads null.
    QPointer<QWidget> kept(&shown);
    ASSERT_NO_FATAL_FAILURE(roundTrip(kept, answer));
  }
  void roundTrip(const QPointer<QWidget> &kept, const char *answer) {
    const auto closed = [&] { return !kept || !kept->isVisible(); };
    QWidget &dialog = *kept;
    ASSERT_TRUE(testsupport::waitUntil([&] { return !closed() && managedOnScreen(dialog) && dialog.isActiveWindow(); },
                                       testsupport::kDesktopMs));
    // With mutter's keys, then as a pager switches (wmctrl -s): to the next
    // workspace and straight back, as a user who looked in passing; the
    // dialog is then the active window, back with the user.
    for (bool keys : {true, false}) {
      SCOPED_TRACE(keys ? "keys" : "pager");
      for (unsigned long to : {1ul, 0ul}) {
        ASSERT_TRUE(x.windowManagerCaughtUp());
        if (keys)
          press(to == 1 ? &testsupport::WindowManagerKeys::nextWorkspace
                        : &testsupport::WindowManagerKeys::previousWorkspace);
        else
          x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {static_cast<long>(to), 0});
        ASSERT_TRUE(testsupport::waitUntil([&] { return currentDesktop() == to; }, testsupport::kDesktopMs));
        ASSERT_FALSE(closed()) << "closed by the switch";
      }
      EXPECT_TRUE(testsupport::waitUntil(
          [&] {
            return !closed() && managedOnScreen(dialog) && desktopOf(dialog) == currentDesktop() &&
                   activeWindow() == dialog.winId() && dialog.isActiveWindow();
          },
          testsupport::kDesktopMs))
          << "active window " << activeWindow() << ", the dialog " << (kept ? dialog.winId() : 0) << " on workspace "
          << (kept ? desktopOf(dialog) : 0) << " of " << currentDesktop();
    }
    ASSERT_FALSE(closed()) << "closed by the round trip";
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_NO_FATAL_FAILURE(tapKey(answer));
    EXPECT_TRUE(testsupport::waitUntil(closed, testsupport::kDesktopMs)) << "the key did not reach the dialog";
  }
};

TEST_F(MutterDialogs, AboutKeepsTheKeyboardThroughAWorkspaceRoundTrip) {
  bool ran = false;
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    ran = true;
    Fncts::ShowToFront(&about);
    roundTripKeepsTheKeyboard(about, "Return");
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests(nullptr);
  EXPECT_TRUE(ran);
}

TEST_F(MutterDialogs, TheColourDialogKeepsTheKeyboardThroughAWorkspaceRoundTrip) {
  testsupport::ModalAnswer<QColorDialog> answer([&](QColorDialog &shown) {
    QPointer<QColorDialog> dialog(&shown);
    roundTripKeepsTheKeyboard(shown, "Escape");
    if (dialog && dialog->isVisible())
      dialog->reject();
  });
  platform::QtDialogs realDialogs;
  realDialogs.pickColor(QColor(Qt::red), QStringLiteral("Couleur"), false);
  EXPECT_TRUE(answer.answered()) << "the colour dialog never came up";
}

// metacity, on a fresh start each time: the first Shift+click into full
// screen. The panel must stay where a click lands, above the veil, whatever
// the window manager's own stacking list says.
class MetacityFirstFullScreen : public UnderGnomeWm, public ::testing::WithParamInterface<int> {
protected:
  MetacityFirstFullScreen() : UnderGnomeWm(WindowManager::Metacity) {}
};

TEST_P(MetacityFirstFullScreen, ThePanelTakesTheClicks) {
  ASSERT_NO_FATAL_FAILURE(veilIntoFullScreen());
  QWidget *window = windowAPressOnThePanelReaches();
  EXPECT_EQ(window, &WinMain::get()) << qPrintable(reachedText(window));
}

INSTANTIATE_TEST_SUITE_P(, MetacityFirstFullScreen, ::testing::Range(0, 3));

// metacity, the full-screen veil hidden and shown again by its button: the
// veil shown anew has the keyboard, which puts it in metacity's full-screen
// layer, over every window kept on top; the panel stays where a click lands,
// above it, each time.
class MetacityFullScreenShownAgain : public UnderGnomeWm {
protected:
  MetacityFullScreenShownAgain() : UnderGnomeWm(WindowManager::Metacity) {}
};

TEST_F(MetacityFullScreenShownAgain, ThePanelTakesTheClicks) {
  ASSERT_NO_FATAL_FAILURE(veilIntoFullScreen());
  WinMain &panel = WinMain::get();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(hideVeil());
    ASSERT_NO_FATAL_FAILURE(showVeil());
    ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen() && WinTransp::get().isActiveWindow(); },
                                       testsupport::kDesktopMs))
        << qPrintable(describe(WinTransp::get()));
    QWidget *window = windowAPressOnThePanelReaches();
    ASSERT_EQ(window, &panel) << qPrintable(reachedText(window));
  }
}

// metacity, the veil's way between full screen and its window after the user
// has been on other workspaces: the panel stays shown, and where a click on
// it lands, over the veil.
class MetacityVeilAcrossWorkspaces : public UnderGnomeWm {
protected:
  MetacityVeilAcrossWorkspaces() : UnderGnomeWm(WindowManager::Metacity) {}

  // A pager's switch, the user staying there.
  void switchTo(unsigned long desktop) {
    x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {static_cast<long>(desktop), 0});
    ASSERT_NO_FATAL_FAILURE(staysOn(desktop, "a pager's switch"));
  }
  // The panel shown by the window manager and not hidden, a while after the
  // last change: a window manager may hide it with the veil.
  bool panelShown() {
    WinMain &panel = WinMain::get();
    return x.windowManagerCaughtUp() && x.windowManagerCaughtUp() && managedOnScreen(panel) &&
           !x.hasWmState(panel.winId(), "_NET_WM_STATE_HIDDEN");
  }
};

// Back from full screen, metacity puts the veil into a new frame; the veil,
// windowed over the panel's readout, stays behind the panel.
TEST_F(MetacityVeilAcrossWorkspaces, BackToItsWindowThePanelTakesTheClicks) {
  ASSERT_NO_FATAL_FAILURE(showVeil());
  WinTransp &veil = WinTransp::get();
  QLabel &readout = *WinMain::get().StTextCoordMouse;
  // Over the readout, its frame on the screen.
  const QRect screen = QGuiApplication::primaryScreen()->geometry().adjusted(40, 40, -40, -40);
  QRect over = veil.geometry();
  over.moveCenter(readout.mapToGlobal(readout.rect().center()));
  over.moveRight(std::min(over.right(), screen.right()));
  over.moveTop(std::max(over.top(), screen.top()));
  veil.setGeometry(over);
  ASSERT_TRUE(testsupport::waitUntil([&] { return windowedAt(over); }, testsupport::kDesktopMs))
      << qPrintable(describe(veil));
  ASSERT_NO_FATAL_FAILURE(shiftClickVeilButton());
  ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
      << qPrintable(describe(veil));
  ASSERT_NO_FATAL_FAILURE(switchTo(2));
  ASSERT_NO_FATAL_FAILURE(switchTo(0));
  ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen() && panelShown(); }, testsupport::kDesktopMs))
      << qPrintable(describe(veil));

  ASSERT_NO_FATAL_FAILURE(shiftClickVeilButton());
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return windowedAt(over) && !veil.returningToWindow(); }, testsupport::kDesktopMs))
      << qPrintable(describe(veil)) << ", expected " << qPrintable(shownRect(over));
  // On top where the server shows it, before any click: one on the veil
  // would raise the panel over it only as metacity answers it.
  testsupport::DesktopX desk;
  const QPoint at = readout.mapToGlobal(readout.rect().center());
  EXPECT_TRUE(testsupport::waitUntil([&] { return desk.frameAt(at) == desk.frameOf(WinMain::get().winId()); },
                                     testsupport::kDesktopMs))
      << "the veil is on top over the panel's readout";
  QWidget *window = windowAPressOnThePanelReaches();
  EXPECT_EQ(window, &WinMain::get()) << qPrintable(reachedText(window));
}

// The user with the panel on another workspace than the veil's, where Qt
// takes the veil for minimised (metacity has it iconic there): into full
// screen from the panel, the veil is not minimised with it, nor the panel,
// kept in front of it, hidden with it.
TEST_F(MetacityVeilAcrossWorkspaces, FullScreenFromTheWorkspaceOfThePanelLeavesThePanelShown) {
  ASSERT_NO_FATAL_FAILURE(showVeil());
  WinMain &panel = WinMain::get();
  WinTransp &veil = WinTransp::get();
  x.sendToRoot(panel.winId(), "_NET_WM_DESKTOP", {1, 2}); // as a pager sends it
  ASSERT_TRUE(testsupport::waitUntil([&] { return desktopOf(panel) == 1; }, testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(switchTo(1));
  ASSERT_TRUE(testsupport::waitUntil([&] { return panelShown() && veil.isMinimized(); }, testsupport::kDesktopMs))
      << "panel " << qPrintable(describe(panel)) << "; veil " << qPrintable(describe(veil));

  ASSERT_NO_FATAL_FAILURE(shiftClickVeilButton());
  ASSERT_TRUE(testsupport::waitUntil([&] { return x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN"); },
                                     testsupport::kDesktopMs))
      << qPrintable(describe(veil));
  EXPECT_TRUE(panelShown()) << qPrintable(describe(panel));
  EXPECT_FALSE(x.hasWmState(veil.winId(), "_NET_WM_STATE_HIDDEN")) << "the veil was minimised";
  QWidget *window = windowAPressOnThePanelReaches();
  EXPECT_EQ(window, &panel) << qPrintable(reachedText(window));
}

// The preferences opened over the panel with no ordinary window of the
// program active (the veil hidden): Qt makes a tool window without an owner
// transient for the program's group, which metacity lifts into the layer of
// the program's highest window (the panel's, on top of all) and stacks over
// each window of the program as one is raised. The panel stays in front of
// the preferences where a click lands, before the click and after it.
class GnomeWmPreferencesOverThePanel : public UnderGnomeWm, public ::testing::WithParamInterface<WindowManager> {
protected:
  GnomeWmPreferencesOverThePanel() : UnderGnomeWm(GetParam()) {}
};

TEST_P(GnomeWmPreferencesOverThePanel, AClickOnThePanelReachesIt) {
  WinMain &panel = WinMain::get();
  WinPref &prefs = WinPref::get();
  QLabel &readout = *panel.StTextCoordMouse;
  const QPoint at = readout.mapToGlobal(readout.rect().center());
  testsupport::DesktopX desk;
  const auto panelOnTop = [&] { return desk.frameAt(at) == desk.frameOf(panel.winId()); };
  // Opened, then closed and opened again where it was.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    Fncts::ShowToFront(&prefs);
    ASSERT_TRUE(testsupport::waitUntil([&] { return managedOnScreen(prefs) && prefs.isActiveWindow(); },
                                       testsupport::kDesktopMs))
        << qPrintable(describe(prefs));
    if (round == 1) {
      // Over the panel's readout, as the user may have left it.
      QRect over = prefs.geometry();
      over.moveCenter(at);
      prefs.move(over.topLeft());
    }
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return x.windowManagerCaughtUp() && desk.rect(prefs.winId()).contains(at); }, testsupport::kDesktopMs))
        << qPrintable(describe(prefs));
    EXPECT_TRUE(testsupport::waitUntil(panelOnTop, testsupport::kDesktopMs)) << "the preferences are over the panel";
    QWidget *window = windowAPressOnThePanelReaches();
    EXPECT_EQ(window, &panel) << qPrintable(reachedText(window));
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return x.windowManagerCaughtUp() && panelOnTop(); }, testsupport::kDesktopMs))
        << "the click on the panel put the preferences over it";
    prefs.close();
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return !prefs.isVisible() && !managedOnScreen(prefs); }, testsupport::kDesktopMs));
  }
}

INSTANTIATE_TEST_SUITE_P(, GnomeWmPreferencesOverThePanel,
                         ::testing::Values(WindowManager::Metacity, WindowManager::Mutter),
                         [](const ::testing::TestParamInfo<WindowManager> &info) {
                           return std::string(testsupport::worldOf(info.param)->name);
                         });

// metacity, About up and a pager's full screen asked for the panel (which
// it does not keep): metacity takes the panel out of its frame and back into
// a new one, stacked over About while its list has About in front. About
// stays in front of the panel where a click lands.
class MetacityAbout : public UnderGnomeWm {
protected:
  MetacityAbout() : UnderGnomeWm(WindowManager::Metacity) {}
};

TEST_F(MetacityAbout, APagersFullScreenOnThePanelLeavesAboutInFront) {
  bool ran = false;
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    ran = true;
    WinMain &panel = WinMain::get();
    testsupport::DesktopX desk;
    Fncts::ShowToFront(&about);
    ASSERT_TRUE(testsupport::waitUntil([&] { return managedOnScreen(about) && about.isActiveWindow(); },
                                       testsupport::kDesktopMs));
    // Over the panel's readout.
    const QPoint readout = panel.StTextCoordMouse->mapToGlobal(panel.StTextCoordMouse->rect().center());
    about.move(readout - QPoint(about.width() - 40, 20));
    ASSERT_TRUE(x.windowManagerCaughtUp());
    const QRect both = desk.rect(about.winId()) & desk.rect(panel.winId());
    ASSERT_FALSE(both.isEmpty()) << "About " << qPrintable(shownRect(desk.rect(about.winId())));
    const auto aboutOnTop = [&] { return desk.frameAt(both.center()) == desk.frameOf(about.winId()); };
    ASSERT_TRUE(testsupport::waitUntil(aboutOnTop, testsupport::kDesktopMs));

    constexpr long kToggle = 2, kFromPager = 2;
    x.sendToRoot(panel.winId(), "_NET_WM_STATE", {kToggle, long(x.atom("_NET_WM_STATE_FULLSCREEN")), 0, kFromPager});
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
          return x.windowManagerCaughtUp() && !x.hasWmState(panel.winId(), "_NET_WM_STATE_FULLSCREEN") &&
                 managedOnScreen(panel);
        },
        testsupport::kDesktopMs))
        << "the panel kept the full screen";
    EXPECT_TRUE(testsupport::waitUntil(aboutOnTop, testsupport::kDesktopMs)) << "the panel is on top over About";
    about.FermeFentr();
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests(nullptr);
  EXPECT_TRUE(ran);
}

} // namespace
