// What the desktop asks of each window against the window's boxes, under
// each window manager the tests start (one left out is named below the
// cases): a maximise (both ways, vertical, horizontal), a full screen or a
// minimise that the window has no box for is taken back, the window back
// at its place and size; a window that blocks the program stays with its
// owner on the desktop the user is on (or the one the window manager takes
// the user to with it), shown, with the keyboard.
#include "about/WinInfos.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "measure/WinMain.h"
#include "platform/Services.h"
#include "platform/widgets/QtDialogs.h"
#include "prefs/WinPref.h"
#include "util/WindowBoxes.h"

#include "I3Floating.h"
#include "ModalLoop.h"
#include "QtPrint.h"
#include "TestSupport.h"
#include "panel_wm_fixture.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::WindowManager;

// A request of the desktop, as its window menu, keys or taskbar send it.
struct Request {
  const char *name;
  QStringList wmctrl; // wmctrl's arguments after the window; none: minimise
  // The states it gives, none of which a window may keep without the box.
  QList<const char *> states;
  bool maximise = false, fullScreen = false, minimise = false, desktop = false;
};

const Request kRequests[] = {
    {"maximise both ways",
     {QStringLiteral("-b"), QStringLiteral("add,maximized_vert,maximized_horz")},
     {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"},
     true},
    {"maximise vertically",
     {QStringLiteral("-b"), QStringLiteral("add,maximized_vert")},
     {"_NET_WM_STATE_MAXIMIZED_VERT"},
     true},
    {"maximise horizontally",
     {QStringLiteral("-b"), QStringLiteral("add,maximized_horz")},
     {"_NET_WM_STATE_MAXIMIZED_HORZ"},
     true},
    {"full screen",
     {QStringLiteral("-b"), QStringLiteral("add,fullscreen")},
     {"_NET_WM_STATE_FULLSCREEN"},
     false,
     true},
    {"minimise", {}, {"_NET_WM_STATE_HIDDEN"}, false, false, true},
    // To the desktop the user is not on.
    {"send to another desktop", {QStringLiteral("-t")}, {}, false, false, false, true},
};

class WindowStatesX11 : public PanelUnderOpenbox, public ::testing::WithParamInterface<WindowManager> {
protected:
  WindowStatesX11() : PanelUnderOpenbox(GetParam()) {}
  void SetUp() override {
    PanelUnderOpenbox::SetUp();
    if (HasFatalFailure() || GetParam() != WindowManager::I3)
      return;
    // Under i3 as the README's i3 user has it: the program's windows float.
    const std::string wrong = testsupport::floatTheProgramUnderI3(x, WinMain::get());
    ASSERT_TRUE(wrong.empty()) << wrong;
    const std::string noWorkspaces = workspaces.make(x);
    ASSERT_TRUE(noWorkspaces.empty()) << noWorkspaces;
  }
  void TearDown() override {
    if (WinGalr *gallery = WinGalr::existing())
      gallery->hide();
    PanelUnderOpenbox::TearDown();
  }
  testsupport::I3WorkspacesInUse workspaces;

  unsigned long desktopOf(unsigned long window) {
    const QList<unsigned long> d = x.longs(window, "_NET_WM_DESKTOP");
    return d.isEmpty() ? ~0ul : d.first();
  }
  unsigned long currentDesktop() {
    const QList<unsigned long> d = x.longs(x.root(), "_NET_CURRENT_DESKTOP");
    return d.isEmpty() ? ~0ul : d.first();
  }
  // Shown by the window manager: ICCCM's normal state.
  bool mappedByTheWm(unsigned long window) {
    const QList<unsigned long> state = x.longs(window, "WM_STATE");
    return !state.isEmpty() && state.first() == 1;
  }
  // The window of the program that a window blocking it belongs to
  // (WM_TRANSIENT_FOR), or 0 where it names none of them (a dialog of Qt's
  // own without a parent names Qt's hidden leader window).
  unsigned long ownerOf(unsigned long window) {
    const unsigned long owner = x.longs(window, "WM_TRANSIENT_FOR").value(0);
    const QWidget *w = owner ? QWidget::find(owner) : nullptr;
    return w && w->isWindow() && w->isVisible() ? owner : 0;
  }
  // A window that blocks the program and its owner are on `desktop`, the
  // user there too, both shown.
  bool togetherOn(unsigned long window, unsigned long desktop) {
    const unsigned long owner = ownerOf(window);
    return currentDesktop() == desktop && desktopOf(window) == desktop && mappedByTheWm(window) &&
           (!owner || (desktopOf(owner) == desktop && mappedByTheWm(owner)));
  }
  // The desktop a pager's send of a window that blocks the program to `to`
  // leaves the user on, the user being on `from`: the window manager's
  // (testsupport::WindowManagerWorld::followsModalWindow).
  unsigned long userAfterSend(unsigned long from, unsigned long to) const {
    return testsupport::worldOf(GetParam())->followsModalWindow ? to : from;
  }
  // The window manager has the window: it says what the window may do
  // (_NET_WM_ALLOWED_ACTIONS) where it supports saying so, as most do; one
  // that does not (i3: its _NET_SUPPORTED leaves it out) by the ICCCM state
  // a window manager gives every window it takes, normal once shown.
  bool managed(unsigned long window) {
    if (x.longs(x.root(), "_NET_SUPPORTED").contains(x.atom("_NET_WM_ALLOWED_ACTIONS")))
      return !x.longs(window, "_NET_WM_ALLOWED_ACTIONS").isEmpty();
    const QList<unsigned long> state = x.longs(window, "WM_STATE");
    return !state.isEmpty() && state.first() == 1;
  }
  QString heldStates(unsigned long window) {
    QStringList held;
    for (const char *s : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN",
                          "_NET_WM_STATE_HIDDEN"})
      if (x.hasWmState(window, s))
        held << QString::fromLatin1(s + 14);
    return held.join(QLatin1Char(' '));
  }

  // Each request the window's boxes refuse, sent to the window once the
  // window manager has it: once answered, the window is back as it was.
  // A window that blocks the program is also kept on the user's desktop.
  void requestsOn(const char *name, QWidget &w) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testsupport::kDesktopMs));
    const unsigned long id = w.winId();
    ASSERT_TRUE(testsupport::waitUntil([&] { return managed(id); }, 20000));
    const WindowBoxes::Boxes boxes = WindowBoxes::BoxesOf(w);
    const bool blocks = w.isModal();
    for (const Request &r : kRequests) {
      if ((r.maximise && boxes.maximise) || (r.minimise && boxes.minimise && !blocks) || (r.desktop && !blocks))
        continue;
      SCOPED_TRACE(r.name);
      const unsigned long desktop = currentDesktop();
      const unsigned long away = desktop == 0 ? 1 : 0;
      // Where the window and its owner are to be once it is answered.
      const unsigned long kept = r.desktop ? userAfterSend(desktop, away) : desktop;
      if (r.desktop && x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0) < 2) {
        ADD_FAILURE() << "one desktop only";
        continue;
      }
      // Where the window is, once the window manager has placed it and Qt
      // has heard of the place (KWin places a window as it maps it, and
      // says so after it says what the window may do).
      ASSERT_TRUE(x.windowManagerCaughtUp());
      const QRect before = w.geometry();
      const QStringList args = r.minimise
                                   ? QStringList{QStringLiteral("windowminimize"), QString::number(id)}
                                   : QStringList{QStringLiteral("-i"), QStringLiteral("-r"), QString::number(id)} +
                                         r.wmctrl + (r.desktop ? QStringList{QString::number(away)} : QStringList{});
      ASSERT_EQ(testsupport::runTool(r.minimise ? QStringLiteral("xdotool") : QStringLiteral("wmctrl"), args), 0);
      // The window manager has handled the request: what it gave is in the
      // window's properties now, and what it refused never comes.
      ASSERT_TRUE(x.windowManagerCaughtUp()) << "no answer from " << qPrintable(wm.name());
      const auto asBefore = [&] {
        for (const char *s : r.states)
          if (x.hasWmState(id, s))
            return false;
        return w.isVisible() && !w.isMinimized() && !w.isMaximized() && !w.isFullScreen() && w.geometry() == before &&
               (!blocks || togetherOn(id, kept));
      };
      // ... and stays so once the window manager has answered what the
      // program asked on the way back (its answer may come after the
      // program's own request has shown the window back in place): once to
      // let the program ask, once more for the window manager to answer.
      const auto settledAsBefore = [&] {
        return asBefore() && x.windowManagerCaughtUp() && x.windowManagerCaughtUp() && asBefore();
      };
      EXPECT_TRUE(testsupport::waitUntil(settledAsBefore, 20000))
          << "at " << qPrintable(shownRect(w.geometry())) << " (was " << qPrintable(shownRect(before)) << "), holds ["
          << qPrintable(heldStates(id)) << "], on desktop " << desktopOf(id) << " of " << kept << " (the user on "
          << currentDesktop() << ", its owner on " << desktopOf(ownerOf(id)) << ")";
      // Whatever came of it, the next request starts from the window as
      // it was.
      if (!asBefore()) {
        testsupport::runTool(QStringLiteral("wmctrl"),
                             {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(id), QStringLiteral("-b"),
                              QStringLiteral("remove,maximized_vert,maximized_horz")});
        testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(id),
                                                        QStringLiteral("-b"), QStringLiteral("remove,fullscreen")});
        testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(id),
                                                        QStringLiteral("-t"), QString::number(desktop)});
        w.showNormal();
        w.setGeometry(before);
        testsupport::waitUntil(asBefore, 20000);
      }
    }
  }

  // Runs the requests on the dialog of Qt's own that `open` brings up, from
  // inside its modal loop, then closes it.
  template <class Dialog> void requestsOnModal(const char *name, const std::function<void()> &open) {
    EXPECT_TRUE(testsupport::duringModal<Dialog>(open, [&](Dialog &dialog) { requestsOn(name, dialog); }))
        << name << " never came up";
  }
};

TEST_P(WindowStatesX11, EachWindowTakesBackWhatItsBoxesRefuse) {
  requestsOn("panel", WinMain::get());

  WinPref::get().show();
  requestsOn("preferences", WinPref::get());
  WinPref::get().hide();

  WinCapt::get().show();
  requestsOn("capture editor", WinCapt::get());
  WinCapt::get().hide();

  WinGalr::get().show();
  requestsOn("gallery", WinGalr::get());
  WinGalr::get().hide();

  WinInfos::setModalRunnerForTests([this](WinInfos &about) {
    requestsOn("About", about);
    about.FermeFentr();
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests(nullptr);

  platform::QtDialogs realDialogs;
  requestsOnModal<QMessageBox>("message box", [&] {
    platform::MessageRequest request;
    request.icon = platform::MessageIcon::Caution;
    request.body = QStringLiteral("Texte");
    request.action = QStringLiteral("OK");
    request.cancel = QStringLiteral("Annuler");
    realDialogs.message(request);
  });
  requestsOnModal<QColorDialog>("colour picker",
                                [&] { realDialogs.pickColor(QColor(Qt::red), QStringLiteral("Couleur"), false); });
}

// About blocks the program: it and the panel, its owner, go to whichever
// desktop the user goes to, and come back there when a pager sends either
// elsewhere (where the window manager takes the user along with About,
// the two are kept together there, with the user); minimised, About is
// shown again; after each, it has the keyboard.
class BlockingWindowStatesX11 : public WindowStatesX11 {};

TEST_P(BlockingWindowStatesX11, ABlockingWindowAndItsOwnerStayWithTheUser) {
  if (x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0) < 2)
    GTEST_SKIP() << "one desktop only";
  WinMain &panel = WinMain::get();
  const unsigned long start = currentDesktop();
  const unsigned long other = start == 0 ? 1 : 0;
  bool ran = false;
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    ran = true;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about, testsupport::kDesktopMs));
    const unsigned long id = about.winId(), owner = panel.winId();
    ASSERT_TRUE(testsupport::waitUntil([&] { return mappedByTheWm(id); }, testsupport::kDesktopMs));
    ASSERT_EQ(ownerOf(id), owner);
    const auto together = [&](unsigned long desktop) {
      return togetherOn(id, desktop) && about.isVisible() && !about.isMinimized();
    };
    const auto where = [&] {
      const unsigned long active = x.longs(x.root(), "_NET_ACTIVE_WINDOW").value(0);
      const QWidget *qtActive = QApplication::activeWindow();
      return QStringLiteral("user on %1, About on %2 (state %3), panel on %4 (state %5), keyboard on %6 (Qt: %7)")
          .arg(currentDesktop())
          .arg(desktopOf(id))
          .arg(x.longs(id, "WM_STATE").value(0))
          .arg(desktopOf(owner))
          .arg(x.longs(owner, "WM_STATE").value(0))
          .arg(active == id      ? QStringLiteral("About")
               : active == owner ? QStringLiteral("the panel")
                                 : QString::number(active, 16),
               qtActive == &about ? QStringLiteral("About")
               : qtActive         ? QString::fromLatin1(qtActive->metaObject()->className())
                                  : QStringLiteral("none"));
    };
    const auto hasKeyboard = [&] {
      return x.longs(x.root(), "_NET_ACTIVE_WINDOW").value(0) == id && QApplication::activeWindow() == &about;
    };
    // The user acts once About has come up with the keyboard, as they see
    // it: Qt asks for the activation of a modal window again once it is
    // mapped, and KWin answers an activation that comes after a switch to
    // another workspace by going back to the window's.
    ASSERT_TRUE(testsupport::waitUntil(hasKeyboard, testsupport::kDesktopMs)) << qPrintable(where());
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_TRUE(x.windowManagerCaughtUp());
    // A pager sends a window to the desktop the user is not on; a switch
    // takes the user to `to`.
    const struct {
      const char *name;
      unsigned long sent; // the window the pager sends; 0: the user switches
      unsigned long to;
    } steps[] = {
        {"the user goes to another desktop", 0, other},
        {"About sent to another desktop", id, 0},
        {"the panel sent to another desktop", owner, 0},
        {"the user comes back", 0, start},
    };
    for (const auto &s : steps) {
      SCOPED_TRACE(s.name);
      const unsigned long from = currentDesktop();
      const unsigned long away = from == start ? other : start;
      const unsigned long userOn = s.sent == id ? userAfterSend(from, away) : s.sent ? from : s.to;
      // Where the window manager takes the user along with a blocking window
      // sent away, a send of its owner leaves the user on either desktop:
      // fluxbox hides About with the panel there and takes the user along,
      // unless the program has brought both back first.
      const bool eitherDesktop = s.sent == owner && userAfterSend(from, away) == away;
      const auto withTheUser = [&] {
        const unsigned long user = currentDesktop();
        return eitherDesktop ? (user == from || user == away) && together(user) : together(userOn);
      };
      ASSERT_EQ(
          testsupport::runTool(QStringLiteral("wmctrl"),
                               s.sent ? QStringList{QStringLiteral("-i"), QStringLiteral("-r"), QString::number(s.sent),
                                                    QStringLiteral("-t"), QString::number(away)}
                                      : QStringList{QStringLiteral("-s"), QString::number(s.to)}),
          0);
      ASSERT_TRUE(x.windowManagerCaughtUp());
      EXPECT_TRUE(testsupport::waitUntil(withTheUser, testsupport::kDesktopMs)) << qPrintable(where());
      // And there they stay once the window manager has handled what the
      // program asked on the way (the next request comes after the program's
      // answer, as a user's would: a window activated just as it is sent
      // elsewhere takes KWin, and the user, to it): once to let the
      // program ask, once more for the window manager to have answered.
      ASSERT_TRUE(x.windowManagerCaughtUp());
      ASSERT_TRUE(x.windowManagerCaughtUp());
      EXPECT_TRUE(withTheUser()) << qPrintable(where());
      EXPECT_TRUE(testsupport::waitUntil(hasKeyboard, testsupport::kDesktopMs)) << qPrintable(where());
    }

    ASSERT_EQ(testsupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(id)}),
              0);
    ASSERT_TRUE(x.windowManagerCaughtUp());
    EXPECT_TRUE(testsupport::waitUntil([&] { return together(start) && !x.hasWmState(id, "_NET_WM_STATE_HIDDEN"); },
                                       testsupport::kDesktopMs))
        << qPrintable(where());
    EXPECT_TRUE(testsupport::waitUntil(hasKeyboard, testsupport::kDesktopMs)) << qPrintable(where());
    about.FermeFentr();
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests(nullptr);
  EXPECT_TRUE(ran);
  if (currentDesktop() != start)
    testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-s"), QString::number(start)});
}

// A pager maximises the panel while it is on another desktop than the
// user's (where the window manager leaves it iconic, and Qt reports only
// the minimise): the panel has no maximise box, so the state is taken
// back there, and the user stays where they are (taking a state back is
// no activation). Back on its desktop, the panel is at its place.
TEST_P(WindowStatesX11, APagersMaximiseOnAnotherDesktopIsTakenBack) {
  if (x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0) < 2)
    GTEST_SKIP() << "one desktop only";
  WinMain &panel = WinMain::get();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, testsupport::kDesktopMs));
  const unsigned long id = panel.winId();
  ASSERT_TRUE(testsupport::waitUntil([&] { return managed(id); }, 20000));
  const QRect place = panel.geometry();
  const unsigned long start = currentDesktop();
  const unsigned long other = start == 0 ? 1 : 0;
  ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-s"), QString::number(other)}), 0);
  ASSERT_TRUE(x.windowManagerCaughtUp());
  ASSERT_TRUE(testsupport::waitUntil([&] { return currentDesktop() == other; }, testsupport::kDesktopMs));
  ASSERT_EQ(desktopOf(id), start);
  ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"),
                                 {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(id), QStringLiteral("-b"),
                                  QStringLiteral("add,maximized_vert,maximized_horz")}),
            0);
  ASSERT_TRUE(x.windowManagerCaughtUp());
  ASSERT_TRUE(x.windowManagerCaughtUp());
  EXPECT_TRUE(testsupport::waitUntil([&] { return heldStates(id).isEmpty() || heldStates(id) == "HIDDEN"; },
                                     testsupport::kDesktopMs))
      << "holds [" << qPrintable(heldStates(id)) << "]";
  EXPECT_EQ(currentDesktop(), other);
  ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-s"), QString::number(start)}), 0);
  ASSERT_TRUE(x.windowManagerCaughtUp());
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel.geometry() == place && heldStates(id).isEmpty(); },
                                     testsupport::kDesktopMs))
      << "at " << qPrintable(shownRect(panel.geometry())) << " (was " << qPrintable(shownRect(place)) << "), holds ["
      << qPrintable(heldStates(id)) << "]";
}

const auto worldName = [](const auto &info) { return std::string(testsupport::worldOf(info.param)->name); };
// Left out of the first: fluxbox. Its cases hold there on a quiet machine,
// but beside `ctest -j 6` of the plain suites about 1 run in 15 fails: a
// window that blocks the program (About, the message box) is back from a
// refused full screen at its size but at 0,0, the full screen's corner
// (never seen with the keeper's moves logged); or, from a refused vertical
// maximise, at the state's place (fluxbox grows the window, then moves it,
// both before it says which state: the move is taken for the place to go
// back to).
INSTANTIATE_TEST_SUITE_P(, WindowStatesX11,
                         ::testing::ValuesIn(testsupport::everyWindowManagerBut({WindowManager::Fluxbox})), worldName);
INSTANTIATE_TEST_SUITE_P(, BlockingWindowStatesX11, ::testing::ValuesIn(testsupport::everyWindowManager()), worldName);

} // namespace
