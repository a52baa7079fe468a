// Under each window manager the tests start (those left out are named below
// the fixture), with the real mouse: each window stays in
// front of the ones it must cover, whatever the window manager does on a
// click, a showing or a full screen. The panel stays in front of the veil
// in every state of the veil, the preferences in front of the editor and
// the gallery window, the About window in front of the panel it blocks.
#include "about/WinInfos.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"
#include "util/WindowKeeper.h"

#include "DesktopWalk.h"
#include "I3Floating.h"
#include "QtPrint.h"
#include "TestSupport.h"
#include "panel_wm_fixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <tuple>

namespace {

using testsupport::WindowManager;

class StackingX11 : public PanelUnderWindowManager<::testing::TestWithParam<WindowManager>> {
protected:
  StackingX11() : PanelUnderWindowManager(GetParam()) {}
  void SetUp() override {
    PanelUnderWindowManager::SetUp();
    if (HasFatalFailure() || GetParam() != WindowManager::I3)
      return;
    // Under i3 as the README's i3 user has it: every window of the program
    // floats (tiled, the editor and the gallery window would share the
    // screen, the preferences beside them rather than over them). Taken in
    // hand anew, the panel is back at its windowed rectangle (i3 first puts
    // it a frame's size off).
    WinMain &panel = WinMain::get();
    const std::string wrong = testsupport::floatTheProgramUnderI3(x, panel);
    ASSERT_TRUE(wrong.empty()) << wrong;
    const QRect place = WindowKeeper::of(panel).windowedRect();
    ASSERT_TRUE(testsupport::waitUntil([&] { return desk.rect(panel.winId()) == place; }, testsupport::kDesktopMs))
        << "the panel at " << qPrintable(shownRect(desk.rect(panel.winId()))) << ", put at "
        << qPrintable(shownRect(place));
  }

  testsupport::DesktopX desk;

  // Position in the window manager's stacking order, bottom first; -1 when
  // the window is not managed. fluxbox's list keeps the order it took the
  // windows in (as _NET_CLIENT_LIST), never restacked, and xfwm4 writes none
  // until it first restacks a window (it takes a window in hand, and gives
  // it the keyboard, without): there the server's stacking of the frames,
  // which is what a click reaches, is the order, of the windows the window
  // manager lists as its clients.
  qsizetype stackIndex(const QWidget &w) {
    const QList<unsigned long> listed = x.stacking();
    if (GetParam() == WindowManager::Fluxbox || listed.isEmpty())
      return x.longs(x.root(), "_NET_CLIENT_LIST").contains(w.winId()) ? desk.serverIndex(w.winId()) : -1;
    return listed.indexOf(w.winId());
  }
  bool inFront(const QWidget &front, const QWidget &behind) {
    const qsizetype f = stackIndex(front), b = stackIndex(behind);
    return f >= 0 && b >= 0 && f > b;
  }
  QString stackingText(const QWidget &front, const QWidget &behind) {
    return QStringLiteral("%1 at %2, %3 at %4 of %5 (bottom first)")
        .arg(front.objectName(), QString::number(stackIndex(front)), behind.objectName(),
             QString::number(stackIndex(behind)), QString::number(x.stacking().size()));
  }
  // Where the server has a point of a widget, in screen pixels: a window
  // manager's frame can leave Qt with another idea of the place (IceWM).
  QPoint onScreen(const QWidget &w, QPoint local) { return x.origin(w.window()->winId()) + w.mapTo(w.window(), local); }
  QPoint middleOf(const QWidget &w) { return onScreen(w, w.rect().center()); }
  // Whether the window manager says how it frames each window: i3 lists no
  // _NET_FRAME_EXTENTS among what it supports.
  bool framesPublished() { return x.longs(x.root(), "_NET_SUPPORTED").contains(x.atom("_NET_FRAME_EXTENTS")); }
  // The window manager's frame that holds the window, as the server has it
  // (the root's child above the window); 0 while it has none.
  unsigned long serverFrame(const QWidget &w) {
    const unsigned long frame = desk.frameOf(w.winId());
    return frame == w.winId() ? 0 : frame;
  }
  // The window with its frame, as the server and the window manager have it.
  QRect frameOnScreen(const QWidget &w) {
    const QRect inside(onScreen(w, QPoint(0, 0)), w.size());
    if (!framesPublished()) {
      const unsigned long frame = serverFrame(w);
      return frame ? desk.rect(frame) : inside;
    }
    const QList<unsigned long> e = x.longs(w.winId(), "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    return e.size() == 4 ? inside.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3])) : inside;
  }
  // A point of the window's title bar, away from its boxes.
  QPoint onTitleBar(const QWidget &w, int fromLeft) {
    const QRect frame = frameOnScreen(w);
    return {frame.left() + fromLeft, (frame.top() + onScreen(w, QPoint(0, 0)).y()) / 2};
  }
  // The window has the keyboard: the window manager's active window, and
  // Qt's (which takes a tool window without an owner for active whenever it
  // is shown).
  bool hasKeyboard(const QWidget &w) {
    return w.isActiveWindow() && x.longs(x.root(), "_NET_ACTIVE_WINDOW").value(0) == w.winId();
  }
  // The window manager has the window in hand and on the screen: framed.
  bool managed(const QWidget &w) {
    return w.isVisible() && stackIndex(w) >= 0 &&
           (framesPublished() ? x.longs(w.winId(), "_NET_FRAME_EXTENTS").size() == 4 : serverFrame(w) != 0);
  }
  QString placeText(const QWidget &w) {
    return QStringLiteral("%1: visible %2, stacked at %3, frame on screen %4, Qt %5")
        .arg(w.objectName())
        .arg(w.isVisible())
        .arg(stackIndex(w))
        .arg(shownRect(frameOnScreen(w)), shownRect(w.geometry()));
  }
};

// Left out: i3 brings a window forward only as it gives it the keyboard (it
// takes neither _NET_RESTACK_WINDOW, which it does not list among what it
// supports, nor a configure request's stacking): the veil shown anew, or
// the editor clicked, goes in front of the window kept in front of it, as
// the README says.
const auto kWindowManagers = ::testing::ValuesIn(testsupport::everyWindowManagerBut({WindowManager::I3}));
// A window that blocks the program over its owner: under i3 too.
const auto kOwnersWindowManagers = ::testing::ValuesIn(testsupport::everyWindowManager());
std::string managerName(const ::testing::TestParamInfo<WindowManager> &info) {
  return testsupport::worldOf(info.param)->name;
}

} // namespace

TEST_P(StackingX11, PanelStaysInFrontOfTheVeilInEveryState) {
  WinMain &panel = WinMain::get();
  panel.setObjectName(QStringLiteral("panel"));
  ASSERT_TRUE(testsupport::waitUntil([&] { return managed(panel); }, testsupport::kDesktopMs))
      << qPrintable(placeText(panel));
  int clicks = 0;
  const QObject counting;
  QObject::connect(panel.SegButtFront, &QToolButton::clicked, &counting, [&] { ++clicks; });
  // The veil hidden, in a window, its button released.
  ASSERT_FALSE(WinTransp::existing() && WinTransp::existing()->isVisible());
  if (WinTransp *veil = WinTransp::existing(); veil && veil->fullScreenState())
    panel.ChgtPleinEcr(false);
  ASSERT_FALSE(panel.SegButtFront->isChecked());
  // A real click on the veil button, Shift held at the release or not:
  // it reaches the panel only where the panel is on top at that place.
  // It comes after the veil's activation guard: once the window manager
  // has handled what came before (an activation it gives has then reached
  // the veil), the guard is over. And once the screen shows the panel
  // there: a compositing window manager may still be drawing it elsewhere
  // (mutter, as it maps a window), and takes no click on it meanwhile.
  const auto clickVeilButton = [&](bool shift) {
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_TRUE(testsupport::waitUntil([] { return Fncts::AinitProg && !WinTransp::get().TimerDrapWinT->isActive(); },
                                       testsupport::kDesktopMs));
    fake.keys.shiftDown = shift;
    x.waitUntilShown(middleOf(*panel.SegButtFront));
    x.click(middleOf(*panel.SegButtFront));
  };
  const auto fullScreenOnScreen = [&] {
    WinTransp &veil = WinTransp::get();
    return veil.isFullScreen() && x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") &&
           veil.geometry() == QGuiApplication::primaryScreen()->geometry();
  };
  struct Step {
    const char *what;
    bool shift;
    bool shown;
    bool fullScreen;
  };
  const Step steps[] = {
      {"shown", false, true, false},
      {"hidden", false, false, false},
      {"shown again", false, true, false},
      {"full screen", true, true, true},
      {"hidden in full screen", false, false, true},
      {"shown again in full screen", false, true, true},
      {"hidden again in full screen", false, false, true},
      {"shown in full screen once more", false, true, true},
      {"back in a window", true, true, false},
  };
  // Where the panel is: its window on the server, and its frame but for
  // the title bar's height (metacity draws the title bar of a helper window,
  // as the panel is while it is kept in front of the full-screen veil, a
  // little thinner).
  const auto panelPlaceOf = [&] {
    const QRect frame = frameOnScreen(panel);
    return std::tuple(onScreen(panel, QPoint(0, 0)), frame.left(), frame.right(), frame.bottom());
  };
  const QRect panelPlace = frameOnScreen(panel);
  const auto panelWas = panelPlaceOf();
  bool wasShown = false;
  for (const Step &step : steps) {
    SCOPED_TRACE(step.what);
    const int clicksBefore = clicks;
    ASSERT_NO_FATAL_FAILURE(clickVeilButton(step.shift));
    ASSERT_TRUE(testsupport::waitUntil([&] { return clicks > clicksBefore; }, testsupport::kDesktopMs))
        << "the click did not reach the panel; " << qPrintable(stackingText(panel, WinTransp::get())) << "; "
        << qPrintable(placeText(panel));
    WinTransp &veil = WinTransp::get();
    veil.setObjectName(QStringLiteral("veil"));
    // The click did its work: it reached the panel.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
          return veil.isVisible() == step.shown && veil.fullScreenState() == step.fullScreen &&
                 (!step.shown || (managed(veil) && fullScreenOnScreen() == step.fullScreen));
        },
        testsupport::kDesktopMs))
        << "clicks on the button " << clicks << ", veil visible " << veil.isVisible() << ", full screen "
        << veil.fullScreenState() << ", at " << qPrintable(shownRect(veil.geometry())) << "; "
        << qPrintable(stackingText(panel, veil));
    fake.keys.shiftDown = false;
    EXPECT_TRUE(panel.isVisible());
    ASSERT_TRUE(x.windowManagerCaughtUp()); // a move it gave the panel is on the server now
    EXPECT_TRUE(testsupport::waitUntil([&] { return panelPlaceOf() == panelWas; }, testsupport::kDesktopMs))
        << "the panel moved: " << qPrintable(placeText(panel)) << ", was at " << qPrintable(shownRect(panelPlace));
    if (step.shown) {
      // Shown anew, the veil is brought forward and made the active
      // window, which window managers raise.
      const bool activated = !wasShown;
      EXPECT_TRUE(testsupport::waitUntil([&] { return (!activated || veil.isActiveWindow()) && inFront(panel, veil); },
                                         testsupport::kDesktopMs))
          << "active " << veil.isActiveWindow() << "; " << qPrintable(stackingText(panel, veil));
    }
    wasShown = step.shown;
  }
}

TEST_P(StackingX11, PreferencesStayInFrontOfTheEditorAndTheGallery) {
  WinCapt &editor = WinCapt::get();
  editor.Img.markClean();
  WinGalr &gallery = WinGalr::get();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (QWidget *w : {static_cast<QWidget *>(&editor), static_cast<QWidget *>(&gallery)}) {
    // The gallery window below the editor, more to the right.
    const QPoint at = screen.topLeft() + (w == &editor ? QPoint(100, 60) : QPoint(300, 560));
    w->setGeometry(QRect(at, QSize(700, 400)));
    Fncts::ShowToFront(w);
    ASSERT_TRUE(testsupport::waitUntil([&] { return managed(*w); }, testsupport::kDesktopMs))
        << qPrintable(placeText(*w));
  }
  Shell::get().ApplePrefs_Action();
  WinPref &prefs = WinPref::get();
  ASSERT_TRUE(testsupport::waitUntil([&] { return managed(prefs); }, testsupport::kDesktopMs));
  // Over the middle of the two windows, clear of their title bars, as the
  // server has it too (until the window manager has taken the move, the
  // preferences may still lie where it first put them, over a title bar).
  prefs.move(gallery.geometry().left() + 200, editor.geometry().bottom() - 220);
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return managed(prefs) && hasKeyboard(prefs) && x.origin(prefs.winId()) == prefs.geometry().topLeft(); },
      testsupport::kDesktopMs))
      << qPrintable(placeText(prefs));
  for (QWidget *w : {static_cast<QWidget *>(&editor), static_cast<QWidget *>(&gallery)})
    ASSERT_TRUE(frameOnScreen(prefs).intersects(frameOnScreen(*w))) << qPrintable(placeText(*w));

  // A user's clicks: each after the one before by more than a double
  // click's time (KWin takes a second click on a window's title bar within
  // that time for a double click, whatever was clicked between).
  constexpr int kClickGapMs = 700;
  QElapsedTimer lastClick;
  for (int round = 0; round < 2; ++round) {
    for (QWidget *w : {static_cast<QWidget *>(&editor), static_cast<QWidget *>(&gallery)}) {
      SCOPED_TRACE(qPrintable(QStringLiteral("round %1, %2").arg(round).arg(w->objectName())));
      // The user clicks the window's title bar, left of the preferences,
      // once the window manager is done with the last click and the screen
      // shows the title bar there.
      ASSERT_TRUE(testsupport::waitUntil([&] { return x.pointerFree(); }, testsupport::kDesktopMs));
      if (lastClick.isValid() && !lastClick.hasExpired(kClickGapMs))
        QTest::qWait(int(kClickGapMs - lastClick.elapsed()));
      x.waitUntilShown(onTitleBar(*w, 120));
      x.click(onTitleBar(*w, 120));
      lastClick.start();
      ASSERT_TRUE(testsupport::waitUntil([&] { return w->isActiveWindow(); }, testsupport::kDesktopMs))
          << qPrintable(placeText(*w)) << " " << qPrintable(placeText(prefs));
      EXPECT_TRUE(testsupport::waitUntil([&] { return inFront(prefs, *w); }, testsupport::kDesktopMs))
          << qPrintable(stackingText(prefs, *w));
      EXPECT_TRUE(prefs.isVisible());
    }
  }
}

class BlockingStackingX11 : public StackingX11 {};

TEST_P(BlockingStackingX11, AboutOverThePanelStaysInFrontOfIt) {
  WinMain &panel = WinMain::get();
  panel.setObjectName(QStringLiteral("panel"));
  ASSERT_TRUE(testsupport::waitUntil([&] { return managed(panel); }, testsupport::kDesktopMs))
      << qPrintable(placeText(panel));
  bool ran = false;
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    ran = true;
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return managed(about) && about.isActiveWindow(); }, testsupport::kDesktopMs));
    EXPECT_TRUE(inFront(about, panel)) << "shown: " << qPrintable(stackingText(about, panel));
    // Moved over the panel's left half; the user clicks its title bar,
    // left of the panel, and the window manager raises it.
    const QRect panelFrame = frameOnScreen(panel);
    about.move(about.pos() + QPoint(panelFrame.left() - 300, panelFrame.top() + 20) - frameOnScreen(about).topLeft());
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return frameOnScreen(about).intersects(panelFrame); }, testsupport::kDesktopMs))
        << qPrintable(placeText(about)) << "; " << qPrintable(placeText(panel));
    x.click(onTitleBar(about, 60));
    EXPECT_TRUE(testsupport::waitUntil([&] { return inFront(about, panel); }, testsupport::kDesktopMs))
        << "over the panel: " << qPrintable(stackingText(about, panel));
    // A click on the panel, blocked, leaves the About window in front once
    // the window manager and the program have done with it.
    x.click(onScreen(panel, QPoint(panel.width() - 10, panel.height() - 4)));
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_TRUE(x.windowManagerCaughtUp());
    EXPECT_TRUE(inFront(about, panel)) << "after a click on the panel: " << qPrintable(stackingText(about, panel));
    about.FermeFentr();
  });
  Shell::get().AppleApropos_Action();
  WinInfos::setModalRunnerForTests(nullptr);
  EXPECT_TRUE(ran);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, StackingX11, kWindowManagers, managerName);
INSTANTIATE_TEST_SUITE_P(WindowManagers, BlockingStackingX11, kOwnersWindowManagers, managerName);
