// Under KWin (kwin_x11 with its keys and the Breeze title bars), the paths
// a KWin user takes with real input: the veil through full screen, hidden
// and shown, and back; KWin's quick tile (Meta+Left) on the veil and the
// panel; a round trip to another desktop (Ctrl+F2, Ctrl+F1) while About or
// the colour picker is up, then Return; a pager's switch to another desktop
// as About comes up, or while About is up with the key viewer on the
// desktop the user ends on, and its send of About away from there; the
// boxes KWin offers the panel;
// the key viewer shown through the veil's full screen and back, and where it
// was closed when it is opened again, and its closing by a task bar while
// it is minimised on another desktop; a tool window opened while the
// full-screen veil is on another desktop, or opened again while it is on
// another desktop itself.
#include "about/WinInfos.h"
#include "app/App.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/widgets/QtDialogs.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"
#include "util/XConnection.h"

#include "ModalAnswer.h"
#include "ModalLoop.h"
#include "QtPrint.h"
#include "TestSupport.h"
#include "WindowManagerKeys.h"
#include "panel_wm_fixture.h"

#include <QAbstractNativeEventFilter>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Breeze's title-bar boxes, at KWin's default font: the centre of the
// rightmost from the client's right edge, the step to the next, and their
// height above the client's top.
constexpr int kBoxFirst = 20, kBoxStep = 34, kBoxBelowTitleTop = 21;

// Whether a window was given an event of a kind on the way, however soon
// the program took back what it carried: a look at the window afterwards
// would not see it.
class EventSeen final : public QObject {
public:
  EventSeen(QWidget &w, std::function<bool(const QEvent &)> test) : window_(&w), test_(std::move(test)) {
    w.installEventFilter(this);
  }
  ~EventSeen() override {
    if (window_)
      window_->removeEventFilter(this);
  }
  EventSeen(const EventSeen &) = delete;
  EventSeen &operator=(const EventSeen &) = delete;
  bool seen = false;

protected:
  bool eventFilter(QObject *, QEvent *e) override {
    seen = seen || test_(*e);
    return false;
  }

private:
  QPointer<QWidget> window_;
  std::function<bool(const QEvent &)> test_;
};

// Whether the window manager unmapped a window on the way (it hides a
// window it minimises so), however soon the program had it shown again: Qt
// reports a minimise only where it reads the window iconic and hidden,
// which the program may have taken back by the time it reads them.
class UnmapSeen final : public QAbstractNativeEventFilter {
public:
  explicit UnmapSeen(const QWidget &w) : window_(static_cast<uint32_t>(w.winId())) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~UnmapSeen() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  UnmapSeen(const UnmapSeen &) = delete;
  UnmapSeen &operator=(const UnmapSeen &) = delete;
  bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
    const std::optional<uint32_t> unmapped = x11::unmapIn(eventType, message);
    seen = seen || (unmapped && *unmapped == window_);
    return false;
  }
  bool seen = false;

private:
  uint32_t window_;
};

bool stateChangeTo(const QEvent &e, const QWidget &w, Qt::WindowState state) {
  return e.type() == QEvent::WindowStateChange && w.windowState().testFlag(state);
}

class KWinPathsX11 : public PanelPlacedUnderWindowManager<> {
protected:
  KWinPathsX11() : PanelPlacedUnderWindowManager<>(testsupport::WindowManager::KWin) {}

  void SetUp() override {
    PanelPlacedUnderWindowManager<>::SetUp();
    if (HasFatalFailure())
      return;
    panelPlace_ = WinMain::get().geometry();
  }

  // One of KWin's own keys until it has done what it does, as a user
  // presses it again: KWin takes its keys only once kglobalaccel has them,
  // a while after it has started.
  bool keyUntil(const char *chord, const std::function<bool()> &done) {
    constexpr int kAgainMs = 1500;
    QDeadlineTimer deadline(testsupport::kDesktopMs);
    while (!deadline.hasExpired()) {
      if (!testsupport::pressChord(x, chord))
        return false;
      if (testsupport::waitUntil(done, kAgainMs))
        return true;
    }
    return false;
  }
  const testsupport::WindowManagerKeys &keys = *testsupport::keysOf(testsupport::WindowManager::KWin);
  // The window KWin's window keys act on, for Qt and for KWin.
  bool activeForKWin(QWidget &w) {
    return w.isActiveWindow() && x.longs(x.root(), "_NET_ACTIVE_WINDOW").value(0) == w.winId();
  }
  // Once the window manager has handled what came before, the veil's
  // activation guard is over: the user's next click counts.
  void settle() {
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_TRUE(testsupport::waitUntil([] { return Fncts::AinitProg && !WinTransp::get().TimerDrapWinT->isActive(); },
                                       testsupport::kDesktopMs));
  }
  // A real click on the panel's veil button, Shift held or not, until the
  // program has taken it: the veil shown or hidden, or its full screen
  // switched.
  void clickVeilButton(bool shift) {
    ASSERT_NO_FATAL_FAILURE(settle());
    WinMain &panel = WinMain::get();
    const WinTransp *veil = WinTransp::existing();
    const auto state = [&] {
      return veil ? std::pair(veil->isVisible(), veil->fullScreenState()) : std::pair(false, false);
    };
    const auto before = state();
    fake.keys.shiftDown = shift;
    x.click(panel.SegButtFront->mapToGlobal(panel.SegButtFront->rect().center()));
    const bool taken = testsupport::waitUntil(
        [&] {
          veil = WinTransp::existing();
          return state() != before;
        },
        testsupport::kDesktopMs);
    fake.keys.shiftDown = false;
    ASSERT_TRUE(taken) << "the click on the veil button did nothing";
  }
  // The veil shown in a window from the panel, at its place.
  void showVeil() {
    ASSERT_NO_FATAL_FAILURE(clickVeilButton(false));
    WinTransp &veil = WinTransp::get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
    ASSERT_TRUE(testsupport::waitUntil([&] { return onScreenAsInQt(veil); }, testsupport::kDesktopMs));
    ASSERT_NO_FATAL_FAILURE(settle());
  }
  bool fullScreenOnScreen() {
    WinTransp &veil = WinTransp::get();
    return veil.isVisible() && x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") &&
           veil.geometry() == QGuiApplication::primaryScreen()->geometry() && x.origin(veil.winId()) == QPoint(0, 0);
  }
  // In a window at `place`, as the server has it too.
  bool windowedAt(QWidget &w, const QRect &place) {
    return w.isVisible() && !x.hasWmState(w.winId(), "_NET_WM_STATE_FULLSCREEN") && w.geometry() == place &&
           onScreenAsInQt(w);
  }
  QString describe(QWidget &w) {
    return QStringLiteral("at %1 (the server: %2), full screen: Qt %3, desktop %4")
        .arg(shownRect(w.geometry()), QStringLiteral("%1,%2").arg(x.origin(w.winId()).x()).arg(x.origin(w.winId()).y()))
        .arg(w.isFullScreen())
        .arg(x.hasWmState(w.winId(), "_NET_WM_STATE_FULLSCREEN"));
  }
  // What the quit writes as the veil's windowed rectangle.
  QString savedVeilRect() {
    if (!x.windowManagerCaughtUp())
      return QStringLiteral("no answer from the window manager");
    Shell::get().PrefsSauver();
    QFile file(QDir(Fncts::DossierPref).filePath(QStringLiteral("Quorvane Prefs.txt")));
    if (!file.open(QIODevice::ReadOnly))
      return QStringLiteral("no preferences file");
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
      if (line.startsWith(QStringLiteral("Fenetre WinTransp :@: ")))
        return line.mid(22).trimmed();
    return QStringLiteral("no veil line");
  }
  static QString rectText(const QRect &r) {
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  }

  // To the second desktop and back with KWin's own keys, while `dialog`
  // blocks the program: the dialog and its owner come back with the user,
  // and Return, pressed then, reaches the dialog.
  void roundTripThenReturn(QWidget &dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kDesktopMs));
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog.isActiveWindow(); }, testsupport::kDesktopMs))
        << "the dialog never had the keyboard";
    ASSERT_EQ(testsupport::currentDesktop(x), 0u);
    ASSERT_TRUE(keyUntil(keys.secondWorkspace, [&] { return testsupport::currentDesktop(x) == 1; }));
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return testsupport::desktopOf(x, dialog.winId()) == 1; }, testsupport::kDesktopMs))
        << "the dialog did not follow the user";
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_TRUE(keyUntil(keys.firstWorkspace, [&] { return testsupport::currentDesktop(x) == 0; }));
    const unsigned long panel = WinMain::get().winId();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return testsupport::desktopOf(x, dialog.winId()) == 0 && testsupport::desktopOf(x, panel) == 0; },
        testsupport::kDesktopMs))
        << "dialog on " << testsupport::desktopOf(x, dialog.winId()) << ", panel on "
        << testsupport::desktopOf(x, panel);
    ASSERT_TRUE(x.windowManagerCaughtUp());
    const unsigned long id = dialog.winId();
    const QPointer<QWidget> shown = &dialog; // closed, About is deleted
    testsupport::pressChord(x, "Return");
    EXPECT_TRUE(testsupport::waitUntil([&] { return !shown || !shown->isVisible(); }, testsupport::kDesktopMs))
        << "Return did nothing: the keyboard is with " << x.longs(x.root(), "_NET_ACTIVE_WINDOW").value(0)
        << ", the dialog is " << id;
  }

  // Once KWin is done: the user on `desktop`, About and the panel there
  // too, and nothing takes the user away afterwards; About has the keyboard,
  // and Return, pressed then, closes it.
  void aboutWithTheUserOn(WinInfos &about, unsigned long desktop) {
    const unsigned long id = about.winId(), panel = WinMain::get().winId();
    const auto withTheUser = [&] {
      return testsupport::currentDesktop(x) == desktop && testsupport::desktopOf(x, id) == desktop &&
             testsupport::desktopOf(x, panel) == desktop;
    };
    const auto describe = [&] {
      return QStringLiteral("the user on %1, About on %2, the panel on %3")
          .arg(static_cast<long>(testsupport::currentDesktop(x)))
          .arg(static_cast<long>(testsupport::desktopOf(x, id)))
          .arg(static_cast<long>(testsupport::desktopOf(x, panel)));
    };
    ASSERT_TRUE(x.windowManagerCaughtUp());
    EXPECT_TRUE(testsupport::waitUntil(withTheUser, testsupport::kDesktopMs)) << qPrintable(describe());
    // Nothing takes the user away afterwards.
    ASSERT_TRUE(x.windowManagerCaughtUp());
    QTest::qWait(300);
    ASSERT_TRUE(x.windowManagerCaughtUp());
    EXPECT_TRUE(withTheUser()) << qPrintable(describe());
    const QPointer<WinInfos> shown = &about;
    EXPECT_TRUE(testsupport::waitUntil([&] { return shown && shown->isActiveWindow(); }, testsupport::kDesktopMs))
        << "About never had the keyboard";
    testsupport::pressChord(x, "Return");
    EXPECT_TRUE(testsupport::waitUntil([&] { return !shown || !shown->isVisible(); }, testsupport::kDesktopMs))
        << "Return did nothing";
    if (shown && shown->isVisible())
      shown->FermeFentr();
  }

  // The full-screen veil sent to the third workspace by a pager (KWin takes
  // the panel, kept in front of it, along) and the panel brought back to the
  // user's.
  void veilFullScreenOnAnotherWorkspace() {
    ASSERT_NO_FATAL_FAILURE(showVeil());
    WinTransp &veil = WinTransp::get();
    WinMain &panel = WinMain::get();
    ASSERT_NO_FATAL_FAILURE(clickVeilButton(true));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return fullScreenOnScreen() && x.longs(panel.winId(), "WM_TRANSIENT_FOR").value(0) == veil.winId(); },
        testsupport::kDesktopMs))
        << "the panel never in front of the full-screen veil";
    ASSERT_TRUE(x.windowManagerCaughtUp());
    x.sendToRoot(veil.winId(), "_NET_WM_DESKTOP", {2, 2});
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return testsupport::desktopOf(x, veil.winId()) == 2; }, testsupport::kDesktopMs));
    ASSERT_TRUE(x.windowManagerCaughtUp());
    x.sendToRoot(panel.winId(), "_NET_WM_DESKTOP", {0, 2});
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return testsupport::desktopOf(x, panel.winId()) == 0 && testsupport::desktopOf(x, veil.winId()) == 2; },
        testsupport::kDesktopMs));
    ASSERT_TRUE(x.windowManagerCaughtUp());
  }

  // The tool windows, each opened as the panel's menu opens it.
  struct ToolWindow {
    const char *name;
    std::function<QWidget *()> open;
  };
  static std::vector<ToolWindow> toolWindows() {
    App::get().WKeyAff = true;
    return {{"the key viewer",
             [] {
               WinKey::get().Show();
               return &WinKey::get();
             }},
            {"the preferences", [] {
               Shell::get().ApplePrefs_Action();
               return &WinPref::get();
             }}};
  }
  // The window shown on the first workspace, the user's, once KWin is done;
  // then the user is put back there, whatever happened.
  void expectWithTheUser(const QPointer<QWidget> &w) {
    const auto withTheUser = [&] {
      return testsupport::currentDesktop(x) == 0 && w && testsupport::desktopOf(x, w->winId()) == 0 &&
             x.longs(w->winId(), "WM_STATE").value(0) == 1;
    };
    const auto describe = [&] {
      return QStringLiteral("the user on %1, the window on %2")
          .arg(static_cast<long>(testsupport::currentDesktop(x)))
          .arg(w ? static_cast<long>(testsupport::desktopOf(x, w->winId())) : -2);
    };
    ASSERT_TRUE(x.windowManagerCaughtUp());
    EXPECT_TRUE(testsupport::waitUntil(withTheUser, testsupport::kDesktopMs)) << qPrintable(describe());
    ASSERT_TRUE(x.windowManagerCaughtUp());
    EXPECT_TRUE(withTheUser()) << qPrintable(describe());
    x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {0, 0});
    ASSERT_TRUE(testsupport::waitUntil([&] { return testsupport::currentDesktop(x) == 0; }, testsupport::kDesktopMs));
    ASSERT_TRUE(x.windowManagerCaughtUp());
  }

  QRect panelPlace_;
};

TEST_F(KWinPathsX11, FullScreenHiddenShownAndBackGivesTheWindowedVeil) {
  ASSERT_NO_FATAL_FAILURE(showVeil());
  WinTransp &veil = WinTransp::get();
  const QRect windowed = veil.geometry();
  ASSERT_NO_FATAL_FAILURE(clickVeilButton(true));
  ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
      << qPrintable(describe(veil));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(clickVeilButton(false));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !veil.isVisible(); }, testsupport::kDesktopMs));
    ASSERT_NO_FATAL_FAILURE(clickVeilButton(false));
    // Shown again in the state it was hidden in: full screen.
    EXPECT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
        << qPrintable(describe(veil));
    ASSERT_NO_FATAL_FAILURE(clickVeilButton(true));
    EXPECT_TRUE(testsupport::waitUntil([&] { return windowedAt(veil, windowed); }, testsupport::kDesktopMs))
        << qPrintable(describe(veil)) << ", expected " << qPrintable(shownRect(windowed));
    ASSERT_NO_FATAL_FAILURE(clickVeilButton(true));
    ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
        << qPrintable(describe(veil));
  }
  EXPECT_EQ(savedVeilRect().toStdString(), rectText(windowed).toStdString());
}

TEST_F(KWinPathsX11, TheKeyViewerStaysShownOnceTheVeilIsWindowedAndHidden) {
  ASSERT_NO_FATAL_FAILURE(showVeil());
  App::get().WKeyAff = true;
  const QPointer<WinKey> viewer = &WinKey::get();
  viewer->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer, testsupport::kDesktopMs));
  // KWin hides a tool window transient for a window other than the active
  // one and its owners, a moment after the activation.
  const auto shown = [&] {
    return viewer && viewer->isVisible() && x.longs(viewer->winId(), "WM_STATE").value(0) == 1 &&
           !x.hasWmState(viewer->winId(), "_NET_WM_STATE_HIDDEN");
  };
  constexpr int kHideWatchMs = 1500;
  ASSERT_NO_FATAL_FAILURE(clickVeilButton(true));
  ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(clickVeilButton(true));
  for (const char *step : {"windowed", "hidden"}) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(x.windowManagerCaughtUp());
    EXPECT_TRUE(testsupport::waitUntil(shown, testsupport::kDesktopMs));
    EXPECT_FALSE(testsupport::waitUntil([&] { return !shown(); }, kHideWatchMs))
        << "KWin hid the key viewer: WM_STATE " << x.longs(viewer->winId(), "WM_STATE").value(0);
    if (std::string(step) == "windowed") {
      ASSERT_NO_FATAL_FAILURE(clickVeilButton(false));
      ASSERT_TRUE(testsupport::waitUntil([&] { return !WinTransp::get().isVisible(); }, testsupport::kDesktopMs));
    }
  }
  if (viewer)
    viewer->close();
}

// KWin hides a utility window while neither the window it is transient
// for nor one of its owners is active: the preferences, kept in front of
// the veil once the veil was active, would go as the panel is activated;
// the key viewer, kept in front of the full-screen veil, as the user goes
// to a workspace without the veil.
TEST_F(KWinPathsX11, ToolWindowsStayShownWhileTheWindowTheyAreInFrontOfIsNotActive) {
  constexpr int kHideWatchMs = 1500;
  const auto shown = [&](const QWidget *w) {
    return w && w->isVisible() && x.longs(w->winId(), "WM_STATE").value(0) == 1 &&
           !x.hasWmState(w->winId(), "_NET_WM_STATE_HIDDEN");
  };
  const auto stateOf = [&](const QWidget &w) {
    return QStringLiteral("WM_STATE %1, hidden %2")
        .arg(x.longs(w.winId(), "WM_STATE").value(0))
        .arg(x.hasWmState(w.winId(), "_NET_WM_STATE_HIDDEN"));
  };
  WinMain &panel = WinMain::get();
  ASSERT_NO_FATAL_FAILURE(showVeil());
  WinTransp &veil = WinTransp::get();
  {
    SCOPED_TRACE("the preferences, the panel activated");
    Shell::get().ApplePrefs_Action();
    const QPointer<WinPref> prefs = &WinPref::get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(prefs, testsupport::kDesktopMs));
    veil.activateWindow();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return activeForKWin(veil) && x.longs(prefs->winId(), "WM_TRANSIENT_FOR").value(0) == veil.winId(); },
        testsupport::kDesktopMs))
        << "the preferences never in front of the veil";
    panel.activateWindow();
    EXPECT_TRUE(testsupport::waitUntil([&] { return activeForKWin(panel); }, testsupport::kDesktopMs));
    ASSERT_TRUE(x.windowManagerCaughtUp());
    EXPECT_FALSE(testsupport::waitUntil([&] { return !shown(prefs); }, kHideWatchMs))
        << "KWin hid the preferences: " << qPrintable(stateOf(*prefs));
    prefs->hide();
  }
  {
    SCOPED_TRACE("the key viewer, on a workspace without the full-screen veil");
    App::get().WKeyAff = true;
    const QPointer<WinKey> viewer = &WinKey::get();
    viewer->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer, testsupport::kDesktopMs));
    ASSERT_NO_FATAL_FAILURE(clickVeilButton(true));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return fullScreenOnScreen() && x.longs(viewer->winId(), "WM_TRANSIENT_FOR").value(0) == veil.winId(); },
        testsupport::kDesktopMs))
        << "the key viewer never in front of the full-screen veil";
    ASSERT_TRUE(x.windowManagerCaughtUp());
    // A pager sends the veil to another workspace: the user's has no
    // window the key viewer is kept in front of.
    x.sendToRoot(veil.winId(), "_NET_WM_DESKTOP", {2, 2});
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return testsupport::desktopOf(x, veil.winId()) == 2; }, testsupport::kDesktopMs));
    ASSERT_TRUE(x.windowManagerCaughtUp());
    EXPECT_EQ(testsupport::currentDesktop(x), 0u);
    EXPECT_FALSE(testsupport::waitUntil([&] { return !shown(viewer); }, kHideWatchMs))
        << "KWin hid the key viewer: " << qPrintable(stateOf(*viewer));
    if (viewer)
      viewer->close();
  }
}

TEST_F(KWinPathsX11, TheKeyViewerOpensAgainWhereItWasClosed) {
  keyViewerOpensAgainWhereItWasClosed();
}

TEST_F(KWinPathsX11, TheFullScreenVeilMinimisedThenMovedByAPagerIsFullScreenOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(showVeil());
  WinTransp &veil = WinTransp::get();
  ASSERT_NO_FATAL_FAILURE(clickVeilButton(true));
  ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs));
  ASSERT_TRUE(x.windowManagerCaughtUp());
  // A task bar's minimise (the veil has no minimise box: taken back), then
  // a pager's move and resize of the veil, as to a window.
  x.sendToRoot(veil.winId(), "WM_CHANGE_STATE", {3 /* IconicState */});
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return fullScreenOnScreen() && x.longs(veil.winId(), "WM_STATE").value(0) == 1; }, testsupport::kDesktopMs))
      << qPrintable(describe(veil));
  ASSERT_TRUE(x.windowManagerCaughtUp());
  constexpr long kStaticGravity = 10, kXYWH = 0xF << 8, kFromPager = 2L << 12;
  x.sendToRoot(veil.winId(), "_NET_MOVERESIZE_WINDOW", {kStaticGravity | kXYWH | kFromPager, 1346, 846, 240, 160});
  ASSERT_TRUE(x.windowManagerCaughtUp());
  EXPECT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
      << qPrintable(describe(veil));
}

// The full-screen veil sent to another workspace by a pager (KWin takes
// the panel, kept in front of it, along) and the panel brought back to the
// user's, then the veil minimised from a task bar: KWin minimises the panel
// with it; the panel stays shown where the user is.
TEST_F(KWinPathsX11, TheFullScreenVeilMinimisedOnAnotherWorkspaceLeavesThePanelShown) {
  ASSERT_NO_FATAL_FAILURE(veilFullScreenOnAnotherWorkspace());
  WinTransp &veil = WinTransp::get();
  WinMain &panel = WinMain::get();
  x.sendToRoot(veil.winId(), "WM_CHANGE_STATE", {3 /* IconicState */});
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return x.longs(veil.winId(), "WM_STATE").value(0) == 3; }, testsupport::kDesktopMs))
      << "KWin never minimised the veil";
  const auto panelShown = [&] {
    return panel.isVisible() && x.longs(panel.winId(), "WM_STATE").value(0) == 1 &&
           !x.hasWmState(panel.winId(), "_NET_WM_STATE_HIDDEN");
  };
  ASSERT_TRUE(x.windowManagerCaughtUp());
  EXPECT_TRUE(testsupport::waitUntil(panelShown, testsupport::kDesktopMs))
      << "the panel: WM_STATE " << x.longs(panel.winId(), "WM_STATE").value(0) << ", hidden "
      << x.hasWmState(panel.winId(), "_NET_WM_STATE_HIDDEN");
  ASSERT_TRUE(x.windowManagerCaughtUp());
  QTest::qWait(300);
  ASSERT_TRUE(x.windowManagerCaughtUp());
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(testsupport::currentDesktop(x), 0u);
}

// The full-screen veil on another workspace, the panel on the user's, and
// the key viewer or the preferences opened from the panel: KWin puts a
// window mapped transient for another on that one's workspace, and the
// window shown to the front would take the user there.
TEST_F(KWinPathsX11, AToolWindowOpenedWhileTheFullScreenVeilIsElsewhereStaysWithTheUser) {
  ASSERT_NO_FATAL_FAILURE(veilFullScreenOnAnotherWorkspace());
  for (const ToolWindow &tool : toolWindows()) {
    SCOPED_TRACE(tool.name);
    const QPointer<QWidget> w = tool.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, testsupport::kDesktopMs));
    ASSERT_NO_FATAL_FAILURE(expectWithTheUser(w));
    if (w)
      w->close();
  }
}

// A tool window sent to another workspace by a pager, then opened again
// from the panel: it comes to the user's workspace, and the user stays
// there (KWin answers the activation of a window on another workspace by
// going there).
TEST_F(KWinPathsX11, AToolWindowOnAnotherWorkspaceOpenedAgainComesToTheUser) {
  for (const ToolWindow &tool : toolWindows()) {
    SCOPED_TRACE(tool.name);
    const QPointer<QWidget> w = tool.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, testsupport::kDesktopMs));
    ASSERT_TRUE(x.windowManagerCaughtUp());
    x.sendToRoot(w->winId(), "_NET_WM_DESKTOP", {2, 2});
    ASSERT_TRUE(testsupport::waitUntil([&] { return w && testsupport::desktopOf(x, w->winId()) == 2; },
                                       testsupport::kDesktopMs));
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_EQ(testsupport::currentDesktop(x), 0u);
    tool.open();
    ASSERT_NO_FATAL_FAILURE(expectWithTheUser(w));
    if (w)
      w->close();
  }
}

// The key viewer sent to another workspace by a pager and minimised there
// from a task bar (its minimise is taken back only once the user comes
// there), then closed from the task bar: it closes where it is, never shown
// again on the way (KWin may answer the map of a window minimised on another
// workspace by going there), the user stays where they are, and its place is
// kept for the next opening.
TEST_F(KWinPathsX11, TheKeyViewerMinimisedOnAnotherWorkspaceIsClosedThereByATaskBar) {
  App &app = App::get();
  app.WKeyAff = true;
  const QPointer<WinKey> viewer = &WinKey::get();
  viewer->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer, testsupport::kDesktopMs));
  ASSERT_TRUE(x.windowManagerCaughtUp());
  const QPoint place = viewer->geometry().topLeft();
  const unsigned long id = viewer->winId();
  x.sendToRoot(id, "_NET_WM_DESKTOP", {2, 2});
  ASSERT_TRUE(testsupport::waitUntil([&] { return testsupport::desktopOf(x, id) == 2; }, testsupport::kDesktopMs));
  ASSERT_TRUE(x.windowManagerCaughtUp());
  x.sendToRoot(id, "WM_CHANGE_STATE", {3 /* IconicState */});
  ASSERT_TRUE(testsupport::waitUntil([&] { return viewer && viewer->isMinimized(); }, testsupport::kDesktopMs))
      << "the key viewer never minimised: WM_STATE " << x.longs(id, "WM_STATE").value(0);
  // The user at work in the panel.
  WinMain &panel = WinMain::get();
  panel.activateWindow();
  ASSERT_TRUE(testsupport::waitUntil([&] { return activeForKWin(panel); }, testsupport::kDesktopMs));
  ASSERT_TRUE(x.windowManagerCaughtUp());
  ASSERT_EQ(testsupport::currentDesktop(x), 0u);
  const EventSeen shownAgain(*viewer, [&](const QEvent &e) {
    return e.type() == QEvent::WindowStateChange && viewer && !viewer->isMinimized();
  });
  x.sendToRoot(id, "_NET_CLOSE_WINDOW", {0, 2});
  ASSERT_TRUE(testsupport::waitUntil([&] { return !viewer; }, testsupport::kDesktopMs))
      << "the key viewer never closed";
  EXPECT_FALSE(shownAgain.seen) << "the key viewer was shown again on the other workspace as it closed";
  ASSERT_TRUE(x.windowManagerCaughtUp());
  QTest::qWait(300);
  ASSERT_TRUE(x.windowManagerCaughtUp());
  EXPECT_EQ(testsupport::currentDesktop(x), 0u) << "the user was taken away";
  EXPECT_FALSE(app.WKeyAff);
  EXPECT_EQ(QPoint(app.WinKeyC[0], app.WinKeyC[1]), place) << "stored at the closing";
}

TEST_F(KWinPathsX11, QuickTileIsTakenBackAndNeverTheWindowedRectangle) {
  WinMain &panel = WinMain::get();
  ASSERT_NO_FATAL_FAILURE(showVeil());
  WinTransp &veil = WinTransp::get();
  const QRect windowed = veil.geometry();
  // Every size the veil is given on the way: the tile may be taken back
  // before a look at the veil would see it.
  const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
  const EventSeen tiled(veil, [&](const QEvent &e) {
    return e.type() == QEvent::Resize && static_cast<const QResizeEvent &>(e).size().width() == half;
  });
  const EventSeen panelMoved(panel, [&](const QEvent &e) {
    return e.type() == QEvent::Move && static_cast<const QMoveEvent &>(e).pos() != panelPlace_.topLeft();
  });

  // The veil, then the panel, each the active window.
  veil.activateWindow();
  ASSERT_TRUE(testsupport::waitUntil([&] { return activeForKWin(veil); }, testsupport::kDesktopMs));
  ASSERT_TRUE(keyUntil(keys.quickTileLeft, [&] { return tiled.seen; })) << "KWin never tiled the veil";
  panel.activateWindow();
  ASSERT_TRUE(testsupport::waitUntil([&] { return activeForKWin(panel); }, testsupport::kDesktopMs));
  ASSERT_TRUE(keyUntil(keys.quickTileLeft, [&] { return panelMoved.seen; }))
      << "KWin never tiled the panel; active: " << x.longs(x.root(), "_NET_ACTIVE_WINDOW").value(0) << ", panel "
      << panel.winId() << " " << qPrintable(describe(panel));
  EXPECT_TRUE(testsupport::waitUntil([&] { return windowedAt(veil, windowed); }, testsupport::kDesktopMs))
      << "veil " << qPrintable(describe(veil)) << ", expected " << qPrintable(shownRect(windowed));
  EXPECT_TRUE(testsupport::waitUntil([&] { return windowedAt(panel, panelPlace_); }, testsupport::kDesktopMs))
      << "panel " << qPrintable(describe(panel)) << ", expected " << qPrintable(shownRect(panelPlace_));
  // And there they stay, once KWin has answered what the program asked.
  ASSERT_NO_FATAL_FAILURE(settle());
  ASSERT_TRUE(x.windowManagerCaughtUp());
  EXPECT_TRUE(windowedAt(veil, windowed)) << "veil " << qPrintable(describe(veil));
  EXPECT_TRUE(windowedAt(panel, panelPlace_)) << "panel " << qPrintable(describe(panel));
  EXPECT_EQ(veil.windowedRect(), windowed) << qPrintable(shownRect(veil.windowedRect()));
  EXPECT_EQ(savedVeilRect().toStdString(), rectText(windowed).toStdString());

  // A drag of the veil by its title bar, the button held, is the user's
  // choice: the new place is kept, and written by the quit.
  ASSERT_NO_FATAL_FAILURE(settle());
  const QPoint title = veil.mapToGlobal(QPoint(veil.width() / 2, 0)) - QPoint(0, 12);
  x.moveTo(title);
  x.button(1, true);
  // At a hand's pace: a step every few tens of milliseconds.
  for (int step = 1; step <= 10; ++step) {
    QTest::qWait(30);
    x.moveTo(title - QPoint(20 * step, -10 * step));
  }
  QTest::qWait(200);
  x.button(1, false);
  const QRect dragged = windowed.translated(-200, 100);
  EXPECT_TRUE(testsupport::waitUntil([&] { return windowedAt(veil, dragged) && veil.windowedRect() == dragged; },
                                     testsupport::kDesktopMs))
      << "veil " << qPrintable(describe(veil)) << ", expected " << qPrintable(shownRect(dragged));
  ASSERT_TRUE(x.windowManagerCaughtUp());
  EXPECT_EQ(savedVeilRect().toStdString(), rectText(dragged).toStdString());
}

TEST_F(KWinPathsX11, BoxesBreezeDrawsWithoutTheWindowsOnesAreTakenBack) {
  // KWin offers a maximise to every window whose size can change and a
  // minimise to every dialog that takes the keyboard, and Breeze draws a
  // box for each, from the right: the close box (where there is one), the
  // maximise box, the minimise box, a box's width apart.
  const auto box = [](QWidget &w, int fromRight) {
    const QRect client = w.geometry();
    return QPoint(client.right() + 1 - kBoxFirst - fromRight * kBoxStep, client.top() - kBoxBelowTitleTop);
  };
  WinMain &panel = WinMain::get();
  ASSERT_NO_FATAL_FAILURE(settle());
  const EventSeen maximised(panel, [&](const QEvent &e) { return stateChangeTo(e, panel, Qt::WindowMaximized); });
  x.click(box(panel, 1)); // maximise
  ASSERT_TRUE(testsupport::waitUntil([&] { return maximised.seen; }, testsupport::kDesktopMs))
      << "KWin never maximised the panel";
  EXPECT_TRUE(testsupport::waitUntil(
      [&] {
        return windowedAt(panel, panelPlace_) && !x.hasWmState(panel.winId(), "_NET_WM_STATE_MAXIMIZED_VERT") &&
               !x.hasWmState(panel.winId(), "_NET_WM_STATE_MAXIMIZED_HORZ");
      },
      testsupport::kDesktopMs))
      << "panel " << qPrintable(describe(panel)) << ", expected " << qPrintable(shownRect(panelPlace_));

  bool ran = false;
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    ran = true;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about, testsupport::kDesktopMs));
    ASSERT_TRUE(testsupport::waitUntil([&] { return about.isActiveWindow() && onScreenAsInQt(about); },
                                       testsupport::kDesktopMs));
    // Its box is looked for once KWin has handled every request before
    // the click (the frame drawn where About was placed).
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_TRUE(testsupport::waitUntil([&] { return about.isActiveWindow() && onScreenAsInQt(about); },
                                       testsupport::kDesktopMs));
    const QRect place = about.geometry();
    const EventSeen minimised(about, [&](const QEvent &e) {
      return e.type() == QEvent::Hide || stateChangeTo(e, about, Qt::WindowMinimized);
    });
    const UnmapSeen hidden(about);
    x.click(box(about, 0)); // minimise, its only box
    ASSERT_TRUE(testsupport::waitUntil([&] { return minimised.seen || hidden.seen; }, testsupport::kDesktopMs))
        << "KWin never minimised About";
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
          return about.isVisible() && !about.isMinimized() && !x.hasWmState(about.winId(), "_NET_WM_STATE_HIDDEN") &&
                 windowedAt(about, place) && about.isActiveWindow();
        },
        testsupport::kDesktopMs))
        << "About " << qPrintable(describe(about)) << ", hidden " << x.hasWmState(about.winId(), "_NET_WM_STATE_HIDDEN")
        << ", active " << about.isActiveWindow();
    about.FermeFentr();
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests(nullptr);
  EXPECT_TRUE(ran);
}

TEST_F(KWinPathsX11, AboutHasTheKeyboardAfterADesktopRoundTrip) {
  bool ran = false;
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    ran = true;
    const QPointer<WinInfos> shown = &about;
    roundTripThenReturn(about);
    if (shown && shown->isVisible())
      shown->FermeFentr();
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests(nullptr);
  EXPECT_TRUE(ran);
}

// A pager takes the user to another desktop as soon as About is shown,
// before the program has read anything of its showing (a program busy for a
// moment, a quick pager): the user stays there, About and the panel come
// along, and Return then reaches About.
TEST_F(KWinPathsX11, APagersSwitchAsAboutComesUpLeavesTheUserThere) {
  constexpr unsigned long kAway = 2;
  ASSERT_GE(x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0), kAway + 1);
  ASSERT_TRUE(x.windowManagerCaughtUp());
  bool ran = false;
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    ran = true;
    ASSERT_TRUE(testsupport::shownOnTheServer(x, about.winId())) << "About was never shown";
    x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {static_cast<long>(kAway), 0});
    ASSERT_TRUE(testsupport::untilOnTheServer([&] { return testsupport::currentDesktop(x) == kAway; }));
    ASSERT_NO_FATAL_FAILURE(aboutWithTheUserOn(about, kAway));
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests(nullptr);
  EXPECT_TRUE(ran);
}

// About up, and the key viewer on the workspace the user is to end on: a
// pager takes the user to the key viewer's workspace, or sends About away
// from it. KWin gives the key viewer the keyboard there, which Qt hands on
// to About, the window that blocks it, by asking for About's activation,
// wherever About still is: KWin answers that by going there. The user
// stays where the pager left them, About and the panel come along, and
// Return then reaches About.
TEST_F(KWinPathsX11, APagersRequestWhileAboutIsUpLeavesTheUserWithTheKeyViewer) {
  constexpr unsigned long kAway = 2;
  ASSERT_GE(x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0), kAway + 1);
  const struct {
    const char *what;
    unsigned long userEndsOn; // the key viewer's workspace
    bool switches;            // a switch there; else About sent to kAway
  } cases[] = {{"a switch to the key viewer's workspace", kAway, true},
               {"About sent away from the key viewer's workspace", 0, false}};
  const unsigned long panel = WinMain::get().winId();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    App::get().WKeyAff = true;
    const QPointer<WinKey> viewer = &WinKey::get();
    viewer->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer, testsupport::kDesktopMs));
    ASSERT_TRUE(x.windowManagerCaughtUp());
    x.sendToRoot(viewer->winId(), "_NET_WM_DESKTOP", {static_cast<long>(c.userEndsOn), 2});
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return viewer && testsupport::desktopOf(x, viewer->winId()) == c.userEndsOn; }, testsupport::kDesktopMs));
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_EQ(testsupport::currentDesktop(x), 0u);
    bool ran = false;
    WinInfos::setModalRunnerForTests([&](WinInfos &about) {
      ran = true;
      const unsigned long id = about.winId();
      ASSERT_TRUE(testsupport::shownOnTheServer(x, id)) << "About was never shown";
      ASSERT_TRUE(testsupport::waitUntil([&] { return about.isActiveWindow(); }, testsupport::kDesktopMs))
          << "About never had the keyboard";
      ASSERT_TRUE(x.windowManagerCaughtUp());
      if (c.switches)
        x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {static_cast<long>(c.userEndsOn), 0});
      else
        x.sendToRoot(id, "_NET_WM_DESKTOP", {static_cast<long>(kAway), 2});
      ASSERT_NO_FATAL_FAILURE(aboutWithTheUserOn(about, c.userEndsOn));
    });
    WinInfos::get().ShowModal();
    WinInfos::setModalRunnerForTests(nullptr);
    EXPECT_TRUE(ran);
    if (viewer)
      viewer->close();
    x.sendToRoot(panel, "_NET_WM_DESKTOP", {0, 2});
    x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {0, 0});
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return testsupport::currentDesktop(x) == 0 && testsupport::desktopOf(x, panel) == 0; },
        testsupport::kDesktopMs));
    ASSERT_TRUE(x.windowManagerCaughtUp());
    if (HasFailure())
      return;
  }
}

TEST_F(KWinPathsX11, ColourPickerHasTheKeyboardAfterADesktopRoundTrip) {
  const testsupport::ModalAnswer<QColorDialog> answer([&](QColorDialog &dialog) {
    const QPointer<QColorDialog> shown = &dialog;
    roundTripThenReturn(dialog);
    if (shown && shown->isVisible())
      shown->reject();
  });
  platform::QtDialogs realDialogs;
  realDialogs.pickColor(QColor(Qt::red), QStringLiteral("Couleur"), false);
  EXPECT_TRUE(answer.answered()) << "the colour picker never came up";
}

} // namespace
