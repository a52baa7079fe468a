// The veil's full screen under xfwm4 and openbox, as a user takes it with
// real clicks on the panel's veil button and as a pager or a window
// manager's "toggle" keys ask for states: whatever the window manager did
// on the way, the veil shows what the program says (full screen: the whole
// screen; windowed: its windowed rectangle, no maximise), the panel's
// button can still be clicked, and the quit writes the windowed rectangle
// the user had; the tool windows beside it come back from a minimise on
// another workspace, and a click on the panel brings it in front of them.
// And under xfwm4, the preferences kept in front of the window the user
// clicks leave that window the keyboard.
#include "capture/WinCapt.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include "ModalLoop.h"
#include "QtPrint.h"
#include "TestSupport.h"
#include "WindowManagerKeys.h"
#include "panel_wm_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::WindowManager;

class VeilUnderWm : public PanelPlacedUnderWindowManager<>, public ::testing::WithParamInterface<WindowManager> {
protected:
  VeilUnderWm() : PanelPlacedUnderWindowManager<>(GetParam()) {}

  void SetUp() override {
    PanelPlacedUnderWindowManager<>::SetUp();
    if (HasFatalFailure())
      return;
    WinMain &panel = WinMain::get();
    button_ = panel.SegButtFront->mapToGlobal(panel.SegButtFront->rect().center());
    ASSERT_NO_FATAL_FAILURE(click(false)); // shows the veil
    WinTransp &veil = WinTransp::get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
    ASSERT_TRUE(testsupport::waitUntil([&] { return windowedShown(veil.geometry()); }, testsupport::kDesktopMs))
        << qPrintable(describe());
    windowed_ = veil.geometry();
  }

  // A real click on the veil button, Shift held or not, once the veil's
  // activation guard of the click before is over. It reaches the panel
  // only when nothing covers the button.
  void click(bool shift) {
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return Fncts::AinitProg && (!WinTransp::existing() || !WinTransp::get().TimerDrapWinT->isActive()); },
        testsupport::kDesktopMs));
    fake.keys.shiftDown = shift;
    const bool pressed = WinMain::get().SegButtFront->isChecked();
    const bool fullScreen = WinTransp::existing() && WinTransp::get().fullScreenState();
    x.click(button_);
    // The panel took the click: with Shift on the pressed button, the veil
    // goes the other way (the button stays pressed); else the button changes.
    const bool reached = testsupport::waitUntil(
        [&] {
          return shift && pressed ? WinTransp::get().fullScreenState() != fullScreen
                                  : WinMain::get().SegButtFront->isChecked() != pressed;
        },
        testsupport::kDesktopMs);
    x.programCaughtUp();
    fake.keys.shiftDown = false;
    ASSERT_TRUE(reached) << "the click on the veil button did not reach the panel; " << qPrintable(describe());
  }

  // The rectangle of a window's client area as the server has it.
  QRect serverRect(unsigned long id) {
    QString out;
    if (testsupport::runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)}, &out) != 0)
      return {};
    const auto field = [&](const char *name) {
      const QRegularExpressionMatch m =
          QRegularExpression(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)")).match(out);
      return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
  }
  bool holdsAny(unsigned long id, std::initializer_list<const char *> states) {
    for (const char *s : states)
      if (x.hasWmState(id, s))
        return true;
    return false;
  }
  bool fullScreenShown() {
    WinTransp &veil = WinTransp::get();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return veil.isVisible() && veil.isFullScreen() && x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") &&
           !holdsAny(veil.winId(), {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}) &&
           veil.geometry() == screen && serverRect(veil.winId()) == screen;
  }
  bool windowedShown(const QRect &place) {
    WinTransp &veil = WinTransp::get();
    return veil.isVisible() && !veil.isFullScreen() && !veil.isMaximized() &&
           !holdsAny(veil.winId(),
                     {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}) &&
           veil.geometry() == place && serverRect(veil.winId()) == place;
  }
  // What the screen shows is the program's word.
  bool asTheProgramSays() { return WinTransp::get().fullScreenState() ? fullScreenShown() : windowedShown(windowed_); }
  QString describe() {
    WinTransp &veil = WinTransp::get();
    QStringList held;
    for (const char *s : {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                          "_NET_WM_STATE_HIDDEN"})
      if (veil.isVisible() && x.hasWmState(veil.winId(), s))
        held << QString::fromLatin1(s + 14);
    return QStringLiteral("%1: program full screen %2; veil shown %3, at %4 for Qt, %5 for the server, holds [%6]; "
                          "windowed rectangle %7")
        .arg(wm.name())
        .arg(veil.fullScreenState())
        .arg(veil.isVisible())
        .arg(shownRect(veil.geometry()), veil.isVisible() ? shownRect(serverRect(veil.winId())) : QStringLiteral("-"),
             held.join(QLatin1Char(' ')), shownRect(windowed_));
  }
  // Waits for the screen to show the program's word, then for the window
  // manager and the program to be done answering each other: it must still
  // hold. The first step that fails ends the test (the next ones would only
  // start from the wrong place).
  void expectAsTheProgramSays(const QString &step) {
    ASSERT_TRUE(testsupport::waitUntil([&] { return asTheProgramSays(); }, testsupport::kDesktopMs))
        << qPrintable(step) << ": " << qPrintable(describe());
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_TRUE(asTheProgramSays()) << qPrintable(step) << ", once settled: " << qPrintable(describe());
  }

  // The veil's rectangle as the quit writes it.
  QString savedVeilRect() {
    if (!x.windowManagerCaughtUp())
      return {};
    Shell::get().PrefsSauver();
    QFile file(QDir(Fncts::DossierPref).filePath(QStringLiteral("Quorvane Prefs.txt")));
    if (!file.open(QIODevice::ReadOnly))
      return {};
    static const QRegularExpression veilPlace(QStringLiteral("Fenetre WinTransp :@: ([-0-9,]+)"));
    const QRegularExpressionMatch m = veilPlace.match(QString::fromUtf8(file.readAll()));
    return m.captured(1);
  }
  static QString rectText(const QRect &r) {
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  }

  // A window dragged by its title bar with the real mouse, at a user's pace.
  void dragByTitle(QWidget &w, QPoint by) {
    const QPoint before = w.pos();
    const QList<unsigned long> frame = x.longs(w.winId(), "_NET_FRAME_EXTENTS");
    ASSERT_EQ(frame.size(), 4);
    ASSERT_GT(frame[2], 4ul) << "no title bar";
    const QPoint grip = w.mapToGlobal(QPoint(w.width() / 2, -static_cast<int>(frame[2]) / 2));
    constexpr int kSteps = 5;
    x.moveTo(grip);
    x.button(1, true);
    for (int step = 1; step <= kSteps; ++step) {
      x.moveTo(grip + by * step / kSteps);
      QTest::qWait(150);
    }
    x.button(1, false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return w.pos() != before && onScreenAsInQt(w); }, testsupport::kDesktopMs))
        << "the window did not follow the drag";
    ASSERT_TRUE(x.windowManagerCaughtUp());
    WinMain &panel = WinMain::get();
    button_ = panel.SegButtFront->mapToGlobal(panel.SegButtFront->rect().center());
  }

  QPoint button_;
  QRect windowed_;
};

// The veil moved by the user, then full screen, hidden and shown again by
// the button, back to the window, three times: each time the veil is the
// user's windowed rectangle again (xfwm4 maximised a veil shown again at
// the screen's size, and kept it so), the panel's button is never covered,
// and after a drag of the panel the quit writes that rectangle.
TEST_P(VeilUnderWm, FullScreenHiddenShownAndBackIsTheWindowAgain) {
  // The user's own windowed place first.
  const QPoint by(-500, 300);
  ASSERT_NO_FATAL_FAILURE(dragByTitle(WinTransp::get(), by));
  windowed_.translate(by);
  ASSERT_NO_FATAL_FAILURE(expectAsTheProgramSays(QStringLiteral("moved by the user")));
  for (int round = 0; round < 3; ++round) {
    const QString at = QStringLiteral("round %1").arg(round);
    SCOPED_TRACE(at.toStdString());
    ASSERT_NO_FATAL_FAILURE(click(true));
    ASSERT_NO_FATAL_FAILURE(expectAsTheProgramSays(at + QStringLiteral(", full screen")));
    ASSERT_NO_FATAL_FAILURE(click(false));
    ASSERT_TRUE(testsupport::waitUntil([] { return !WinTransp::get().isVisible(); }, testsupport::kDesktopMs))
        << "hidden";
    ASSERT_NO_FATAL_FAILURE(click(false));
    ASSERT_NO_FATAL_FAILURE(expectAsTheProgramSays(at + QStringLiteral(", shown again")));
    ASSERT_NO_FATAL_FAILURE(click(true));
    ASSERT_FALSE(WinTransp::get().fullScreenState());
    ASSERT_NO_FATAL_FAILURE(expectAsTheProgramSays(at + QStringLiteral(", back in a window")));
  }
  ASSERT_NO_FATAL_FAILURE(dragByTitle(WinMain::get(), {-300, 200}));
  EXPECT_EQ(savedVeilRect().toStdString(), rectText(windowed_).toStdString()) << qPrintable(describe());
}

// A run of state requests as a pager or a window manager's keys send them
// (add, remove, toggle; twice over), on the veil in full screen, then in a
// window: after each the veil shows what the program says, and the next
// Shift-click on the button goes the other way, visibly.
TEST_P(VeilUnderWm, DesktopStateRequestsLeaveTheVeilAsTheProgramSays) {
  QStringList requests;
  for (const char *state : {"maximized_vert", "maximized_horz", "maximized_vert,maximized_horz", "fullscreen"})
    for (const char *verb : {"add", "remove", "toggle", "toggle"})
      requests << QString::fromLatin1(verb) + QLatin1Char(',') + QString::fromLatin1(state);
  const auto run = [&](const QString &on) {
    for (int pass = 0; pass < 2; ++pass)
      for (const QString &request : requests) {
        const unsigned long id = WinTransp::get().winId();
        ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"),
                                                                  QString::number(id), QStringLiteral("-b"), request}),
                  0);
        ASSERT_NO_FATAL_FAILURE(expectAsTheProgramSays(on + QStringLiteral(", ") + request));
      }
  };
  ASSERT_NO_FATAL_FAILURE(click(true));
  ASSERT_NO_FATAL_FAILURE(expectAsTheProgramSays(QStringLiteral("full screen")));
  ASSERT_NO_FATAL_FAILURE(run(QStringLiteral("in full screen")));
  ASSERT_NO_FATAL_FAILURE(click(true));
  ASSERT_FALSE(WinTransp::get().fullScreenState());
  ASSERT_NO_FATAL_FAILURE(expectAsTheProgramSays(QStringLiteral("back in a window")));
  ASSERT_NO_FATAL_FAILURE(run(QStringLiteral("in a window")));
  ASSERT_NO_FATAL_FAILURE(click(true));
  ASSERT_NO_FATAL_FAILURE(expectAsTheProgramSays(QStringLiteral("full screen again")));
  EXPECT_EQ(savedVeilRect().toStdString(), rectText(windowed_).toStdString()) << qPrintable(describe());
}

// The panel sent by a pager to the next workspace and the user gone with
// it, then the full-screen veil left behind minimised from a task bar (it
// has no minimise box: taken back once the user is there): the panel stays
// shown where the user is, and the next click on its button reaches it
// (xfwm4 minimised the panel with the veil it is transient for, and the
// panel stayed so until the user went back to the veil).
TEST_P(VeilUnderWm, FullScreenVeilMinimisedOnAnotherWorkspaceLeavesThePanelShown) {
  ASSERT_NO_FATAL_FAILURE(click(true));
  ASSERT_NO_FATAL_FAILURE(expectAsTheProgramSays(QStringLiteral("full screen")));
  WinMain &panel = WinMain::get();
  const long home = static_cast<long>(testsupport::currentDesktop(x)), next = home + 1;
  x.sendToRoot(panel.winId(), "_NET_WM_DESKTOP", {next, 2});
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return static_cast<long>(testsupport::desktopOf(x, panel.winId())) == next; }, testsupport::kDesktopMs));
  x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {next, 0});
  ASSERT_TRUE(testsupport::waitUntil([&] { return static_cast<long>(testsupport::currentDesktop(x)) == next; },
                                     testsupport::kDesktopMs));
  ASSERT_TRUE(x.windowManagerCaughtUp());
  const auto shown = [&](QWidget &w) {
    return x.longs(w.winId(), "WM_STATE").value(0) == 1 && !x.hasWmState(w.winId(), "_NET_WM_STATE_HIDDEN");
  };
  ASSERT_TRUE(testsupport::waitUntil([&] { return shown(panel); }, testsupport::kDesktopMs));

  x.sendToRoot(WinTransp::get().winId(), "WM_CHANGE_STATE", {3 /* IconicState */});
  ASSERT_TRUE(x.windowManagerCaughtUp());
  ASSERT_TRUE(x.windowManagerCaughtUp());
  EXPECT_TRUE(testsupport::waitUntil([&] { return shown(panel); }, testsupport::kDesktopMs))
      << "the panel's WM_STATE " << x.longs(panel.winId(), "WM_STATE").value(0);
  ASSERT_TRUE(x.windowManagerCaughtUp());
  ASSERT_TRUE(shown(panel));
  EXPECT_EQ(static_cast<long>(testsupport::currentDesktop(x)), next) << "the user was taken away";
  button_ = panel.SegButtFront->mapToGlobal(panel.SegButtFront->rect().center());
  ASSERT_NO_FATAL_FAILURE(click(false)); // hides the veil, if the click reaches the panel
}

// The panel taken to the next workspace by the window manager's own key,
// the user going with it, while the full-screen veil stays behind: the
// panel is shown there and the next click on its button reaches it (xfwm4
// hid the panel with the veil it is kept in front of as the user left the
// veil's workspace, while it said the panel was shown).
TEST_P(VeilUnderWm, PanelTakenToTheNextWorkspaceIsShownThere) {
  ASSERT_NO_FATAL_FAILURE(click(true));
  ASSERT_NO_FATAL_FAILURE(expectAsTheProgramSays(QStringLiteral("full screen")));
  WinMain &panel = WinMain::get();
  // The key acts on the active window: the panel, by a click in its empty
  // corner below its read-outs.
  x.click(panel.mapToGlobal(QPoint(panel.width() - 8, panel.height() - 6)));
  ASSERT_TRUE(testsupport::waitUntil([&] { return panel.isActiveWindow(); }, testsupport::kDesktopMs));
  ASSERT_TRUE(x.windowManagerCaughtUp());
  const unsigned long home = testsupport::currentDesktop(x);
  const testsupport::WindowManagerKeys *keys = testsupport::keysOf(GetParam());
  ASSERT_NE(keys, nullptr);
  ASSERT_TRUE(testsupport::pressChord(x, keys->takeToNext));
  ASSERT_TRUE(testsupport::waitUntil(
      [&] {
        const unsigned long now = testsupport::currentDesktop(x);
        return now != home && testsupport::desktopOf(x, panel.winId()) == now;
      },
      testsupport::kDesktopMs))
      << "the key did not take the panel and the user to another workspace";
  ASSERT_NO_FATAL_FAILURE(click(false)); // hides the veil, if the click reaches the panel
  EXPECT_FALSE(WinTransp::get().isVisible());
}

// The key viewer and the preferences, beside the windowed veil and then
// kept in front of the full-screen veil, minimised from a task bar while
// the user is on another workspace (they have no minimise box): as the
// user comes back, each is shown and not minimised (xfwm4 showed the
// minimised window with the veil, or beside the windowed veil with the
// panel, as the user came, while it still had it minimised, which no map
// nor activation ended any more).
TEST_P(VeilUnderWm, AToolMinimisedOnAnotherWorkspaceIsShownAsTheUserComes) {
  struct Tool {
    const char *name;
    std::function<QWidget &()> show;
  };
  const Tool tools[] = {
      {"the key viewer",
       []() -> QWidget & {
         Shell::get().FichWinKey_Action();
         return WinKey::get();
       }},
      {"the preferences",
       []() -> QWidget & {
         Shell::get().ApplePrefs_Action();
         return WinPref::get();
       }},
  };
  const auto wmState = [&](const QWidget &w) { return x.longs(w.winId(), "WM_STATE").value(0); };
  const auto shown = [&](QWidget &w) {
    return w.isVisible() && wmState(w) == 1 && !x.hasWmState(w.winId(), "_NET_WM_STATE_HIDDEN") &&
           x.screenShows(w.mapToGlobal(w.rect().center()));
  };
  const long home = static_cast<long>(testsupport::currentDesktop(x));
  for (const bool fullScreen : {false, true})
    for (const Tool &tool : tools) {
      SCOPED_TRACE(std::string(tool.name) + (fullScreen ? ", the veil full screen" : ", the veil windowed"));
      if (WinTransp::get().fullScreenState() != fullScreen) {
        ASSERT_NO_FATAL_FAILURE(click(true));
        ASSERT_NO_FATAL_FAILURE(expectAsTheProgramSays(QStringLiteral("full screen")));
      }
      QWidget &w = tool.show();
      ASSERT_TRUE(testsupport::waitUntil([&] { return shown(w); }, testsupport::kDesktopMs));
      ASSERT_TRUE(x.windowManagerCaughtUp());
      x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {home + 1, 0});
      ASSERT_TRUE(testsupport::waitUntil([&] { return static_cast<long>(testsupport::currentDesktop(x)) == home + 1; },
                                         testsupport::kDesktopMs));
      ASSERT_TRUE(x.windowManagerCaughtUp());
      x.sendToRoot(w.winId(), "WM_CHANGE_STATE", {3 /* IconicState */});
      ASSERT_TRUE(x.windowManagerCaughtUp());
      ASSERT_TRUE(x.windowManagerCaughtUp());
      ASSERT_EQ(static_cast<long>(testsupport::currentDesktop(x)), home + 1) << "the user was taken away";
      x.sendToRoot(x.root(), "_NET_CURRENT_DESKTOP", {home, 0});
      ASSERT_TRUE(testsupport::waitUntil([&] { return static_cast<long>(testsupport::currentDesktop(x)) == home; },
                                         testsupport::kDesktopMs));
      EXPECT_TRUE(testsupport::waitUntil([&] { return shown(w); }, testsupport::kDesktopMs))
          << "WM_STATE " << wmState(w) << ", hidden " << x.hasWmState(w.winId(), "_NET_WM_STATE_HIDDEN");
      ASSERT_TRUE(x.windowManagerCaughtUp());
      EXPECT_TRUE(shown(w)) << "once settled";
      EXPECT_EQ(static_cast<long>(testsupport::currentDesktop(x)), home) << "the user was taken away";
      // Closed, out of the way of the veil button (the key viewer is
      // deleted as it closes).
      const QPointer<QWidget> closing = &w;
      closing->close();
      ASSERT_TRUE(testsupport::waitUntil([&] { return !closing || !closing->isVisible(); }, testsupport::kDesktopMs));
      ASSERT_TRUE(x.windowManagerCaughtUp());
    }
}

// Counts the presses that reach each of the program's windows, and keeps
// them from the widgets (no button of the panel is pressed).
class PressesTaken final : public QObject {
public:
  PressesTaken() { qApp->installEventFilter(this); }
  ~PressesTaken() override { qApp->removeEventFilter(this); }
  PressesTaken(const PressesTaken &) = delete;
  PressesTaken &operator=(const PressesTaken &) = delete;
  int on(const QWidget &window) const { return counts_.value(&window); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    const QEvent::Type t = event->type();
    if ((t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease) || !watched->isWidgetType())
      return false;
    if (t == QEvent::MouseButtonPress)
      ++counts_[static_cast<QWidget *>(watched)->window()];
    return true;
  }

private:
  QHash<const QWidget *, int> counts_;
};

// The key viewer beside the windowed veil, over half of the panel, and the
// user in the key viewer: a real click on the panel's other half brings the
// panel in front of it, where the next click, on the half under the key
// viewer until then, reaches the panel (xfwm4 took the key viewer for a
// helper of every window of the program, and raised it over the panel with
// each click on the panel).
TEST_P(VeilUnderWm, APanelClickedComesInFrontOfTheKeyViewer) {
  WinMain &panel = WinMain::get();
  Shell::get().FichWinKey_Action();
  WinKey &viewer = WinKey::get();
  const auto framed = [&](const QWidget &w) {
    return w.isVisible() && x.longs(w.winId(), "_NET_FRAME_EXTENTS").size() == 4 &&
           x.screenShows(w.mapToGlobal(w.rect().center()));
  };
  ASSERT_TRUE(testsupport::waitUntil([&] { return framed(viewer); }, testsupport::kDesktopMs));
  viewer.move(panel.geometry().topLeft() + QPoint(panel.width() / 2 - viewer.width(), 10));
  ASSERT_TRUE(x.windowManagerCaughtUp());
  const PressesTaken presses;
  // The user in the key viewer, left of the panel.
  x.click(viewer.mapToGlobal(QPoint(20, viewer.height() / 2)));
  ASSERT_TRUE(testsupport::waitUntil([&] { return viewer.isActiveWindow() && presses.on(viewer) == 1; },
                                     testsupport::kDesktopMs));
  ASSERT_TRUE(x.windowManagerCaughtUp());
  // The panel's half beside the key viewer, then the half it covered.
  x.click(panel.mapToGlobal(QPoint(panel.width() - 8, panel.height() - 6)));
  ASSERT_TRUE(testsupport::waitUntil([&] { return presses.on(panel) == 1; }, testsupport::kDesktopMs));
  ASSERT_TRUE(x.windowManagerCaughtUp());
  x.programCaughtUp();
  x.click(panel.mapToGlobal(QPoint(panel.width() / 4, panel.height() / 2)));
  EXPECT_TRUE(testsupport::waitUntil([&] { return presses.on(panel) == 2; }, testsupport::kDesktopMs))
      << "the click reached the key viewer " << presses.on(viewer) - 1 << " time(s)";
}

INSTANTIATE_TEST_SUITE_P(, VeilUnderWm, ::testing::Values(WindowManager::Xfwm4, WindowManager::Openbox),
                         [](const auto &info) {
                           return std::string(info.param == WindowManager::Xfwm4 ? "Xfwm4" : "Openbox");
                         });

// Under xfwm4, the preferences kept in front of the editor the user clicks
// leave the keyboard with the editor: a key typed then reaches it (xfwm4
// answers a window's own raise with an activation).
class PreferencesUnderXfwm4 : public PanelUnderWindowManager<> {
protected:
  PreferencesUnderXfwm4() : PanelUnderWindowManager<>(WindowManager::Xfwm4) {}
};

// Counts the key presses that reach one window's widgets.
class KeysReaching final : public QObject {
public:
  explicit KeysReaching(const QWidget &window) : window_(window) { qApp->installEventFilter(this); }
  ~KeysReaching() override { qApp->removeEventFilter(this); }
  KeysReaching(const KeysReaching &) = delete;
  KeysReaching &operator=(const KeysReaching &) = delete;
  int count = 0;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == &window_)
      ++count;
    return false;
  }

private:
  const QWidget &window_;
};

TEST_F(PreferencesUnderXfwm4, TheEditorClickedInFrontOfThemHasTheKeyboard) {
  WinCapt &editor = WinCapt::get();
  editor.Img.markClean();
  editor.setGeometry(
      QRect(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(100, 60), QSize(700, 400)));
  Fncts::ShowToFront(&editor);
  const auto framed = [&](const QWidget &w) {
    return w.isVisible() && x.stacking().contains(w.winId()) && x.longs(w.winId(), "_NET_FRAME_EXTENTS").size() == 4;
  };
  ASSERT_TRUE(testsupport::waitUntil([&] { return framed(editor); }, testsupport::kDesktopMs));
  Shell::get().ApplePrefs_Action();
  WinPref &prefs = WinPref::get();
  ASSERT_TRUE(testsupport::waitUntil([&] { return framed(prefs) && prefs.isActiveWindow(); }, testsupport::kDesktopMs));
  prefs.move(editor.geometry().topLeft() + QPoint(300, 100));
  ASSERT_TRUE(x.windowManagerCaughtUp());

  // A real click on the editor's title bar, left of the preferences.
  const QList<unsigned long> extents = x.longs(editor.winId(), "_NET_FRAME_EXTENTS"); // left, right, top, bottom
  ASSERT_EQ(extents.size(), 4);
  ASSERT_TRUE(testsupport::waitUntil([&] { return x.pointerFree(); }, testsupport::kDesktopMs));
  x.click(x.origin(editor.winId()) + QPoint(120, -int(extents[2]) / 2));
  const auto inFront = [&] {
    const QList<unsigned long> stacking = x.stacking();
    return stacking.indexOf(prefs.winId()) > stacking.indexOf(editor.winId());
  };
  ASSERT_TRUE(testsupport::waitUntil([&] { return editor.isActiveWindow() && inFront(); }, testsupport::kDesktopMs))
      << "editor active " << editor.isActiveWindow() << ", preferences active " << prefs.isActiveWindow();
  ASSERT_TRUE(x.windowManagerCaughtUp());
  x.programCaughtUp();
  EXPECT_TRUE(editor.isActiveWindow()) << "preferences active " << prefs.isActiveWindow();

  const KeysReaching keys(editor);
  const unsigned shift = x.keycodeOf("Shift_L");
  ASSERT_NE(shift, 0u);
  x.tap(shift);
  EXPECT_TRUE(testsupport::waitUntil([&] { return keys.count > 0; }, testsupport::kDesktopMs))
      << "preferences active " << prefs.isActiveWindow();
}

} // namespace
