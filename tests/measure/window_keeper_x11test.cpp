// Under openbox and IceWM, what each window's keeper holds whatever the
// desktop does: the veil's windowed rectangle is the program's or the
// user's (a place the desktop gives it is taken back, a drag of its title
// bar is kept, the quit writes it), and a window that blocks the program
// stays with its owner on the desktop the user is on, shown, with the
// keyboard.
#include "about/WinInfos.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include "QtPrint.h"
#include "TestSupport.h"
#include "panel_wm_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using testsupport::WindowManager;

class KeeperX11 : public PanelUnderOpenbox, public ::testing::WithParamInterface<WindowManager> {
protected:
  KeeperX11() : PanelUnderOpenbox(GetParam()) {}

  unsigned long desktopOf(unsigned long window) {
    const QList<unsigned long> d = x.longs(window, "_NET_WM_DESKTOP");
    return d.isEmpty() ? ~0ul : d.first();
  }
  unsigned long currentDesktop() {
    const QList<unsigned long> d = x.longs(x.root(), "_NET_CURRENT_DESKTOP");
    return d.isEmpty() ? ~0ul : d.first();
  }
  bool managedOnScreen(unsigned long window) {
    const QList<unsigned long> state = x.longs(window, "WM_STATE");
    return !state.isEmpty() && state.first() == 1;
  }
  int wmctrl(const QStringList &args) { return testsupport::runTool(QStringLiteral("wmctrl"), args); }
  int wmctrlOn(unsigned long window, const QStringList &args) {
    return wmctrl(QStringList{QStringLiteral("-i"), QStringLiteral("-r"), QString::number(window)} + args);
  }

  // The veil shown as a window at `r`, where the server has it too.
  bool veilAt(const QRect &r) {
    WinTransp &veil = WinTransp::get();
    return veil.isVisible() && !veil.isFullScreen() && managedOnScreen(veil.winId()) && veil.geometry() == r &&
           x.origin(veil.winId()) == r.topLeft() && !veil.returningToWindow();
  }
  QString describe() {
    WinTransp &veil = WinTransp::get();
    return QStringLiteral("veil at %1 (server %2,%3), windowed rectangle %4")
        .arg(shownRect(veil.geometry()))
        .arg(x.origin(veil.winId()).x())
        .arg(x.origin(veil.winId()).y())
        .arg(shownRect(veil.windowedRect()));
  }
  QString written() {
    if (!x.windowManagerCaughtUp())
      ADD_FAILURE() << "no answer from " << qPrintable(wm.name());
    Shell::get().PrefsSauver();
    QFile file(QDir(Fncts::DossierPref).filePath(QStringLiteral("Quorvane Prefs.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  static QString rectLine(const QRect &r) {
    return QStringLiteral("Fenetre WinTransp :@: %1,%2,%3,%4\n").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  }
};

// A place the desktop gives the windowed veil (a pager's or a tiling key's
// move and resize) is taken back; a drag of its title bar, the pointer's
// button held, is the user's: kept, and written at the quit.
TEST_P(KeeperX11, TheVeilsWindowedRectangleIsTheUsersOnly) {
  WinTransp &veil = WinTransp::get();
  QTest::mouseClick(WinMain::get().SegButtFront, Qt::LeftButton); // shows the veil
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
  const QRect windowed(400, 300, 320, 200);
  ASSERT_TRUE(x.windowManagerCaughtUp());
  veil.setGeometry(windowed);
  ASSERT_TRUE(testsupport::waitUntil([&] { return veilAt(windowed); }, testsupport::kDesktopMs))
      << qPrintable(describe());

  const struct {
    const char *name;
    QString geometry; // wmctrl's gravity,x,y,width,height
  } imposed[] = {
      {"moved", QStringLiteral("0,40,60,-1,-1")},
      {"tiled to the left half", QStringLiteral("0,0,0,960,1000")},
  };
  for (const auto &move : imposed) {
    SCOPED_TRACE(move.name);
    ASSERT_EQ(wmctrlOn(veil.winId(), {QStringLiteral("-e"), move.geometry}), 0);
    ASSERT_TRUE(x.windowManagerCaughtUp());
    EXPECT_TRUE(testsupport::waitUntil([&] { return veilAt(windowed); }, testsupport::kDesktopMs))
        << qPrintable(describe());
    EXPECT_EQ(veil.windowedRect(), windowed);
  }

  // The title bar dragged as a user drags it: the program runs between the
  // pointer's steps (some window managers tell the window its new place
  // only once the button is let go).
  const QList<unsigned long> frame = x.longs(veil.winId(), "_NET_FRAME_EXTENTS"); // left, right, top, bottom
  ASSERT_EQ(frame.size(), 4);
  ASSERT_GT(frame[2], 4ul) << "no title bar";
  const QPoint grab(windowed.center().x(), windowed.top() - static_cast<int>(frame[2]) / 2);
  const QPoint step(12, 8);
  constexpr int kSteps = 5;
  x.moveTo(grab);
  x.button(1, true);
  for (int i = 1; i <= kSteps; ++i) {
    x.moveTo(grab + step * i);
    QTest::qWait(150);
  }
  x.button(1, false);
  const QRect dragged = windowed.translated(step * kSteps);
  ASSERT_TRUE(x.windowManagerCaughtUp());
  EXPECT_TRUE(testsupport::waitUntil([&] { return veilAt(dragged); }, testsupport::kDesktopMs))
      << qPrintable(describe());
  EXPECT_EQ(veil.windowedRect(), dragged);
  const QString text = written();
  EXPECT_TRUE(text.contains(rectLine(dragged))) << qPrintable(text);

  // Hidden and shown again: the place it had.
  QTest::mouseClick(WinMain::get().SegButtFront, Qt::LeftButton);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !veil.isVisible(); }, testsupport::kDesktopMs));
  ASSERT_TRUE(x.windowManagerCaughtUp());
  QTest::mouseClick(WinMain::get().SegButtFront, Qt::LeftButton);
  EXPECT_TRUE(testsupport::waitUntil([&] { return veilAt(dragged); }, testsupport::kDesktopMs))
      << qPrintable(describe());
}

// About blocks the program: it and the panel, its owner, go to whichever
// desktop the user goes to, and come back there when the desktop sends
// either elsewhere; minimised, About is shown again; back on a desktop,
// it has the keyboard.
TEST_P(KeeperX11, ABlockingWindowAndItsOwnerStayWithTheUser) {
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
    ASSERT_TRUE(testsupport::waitUntil([&] { return managedOnScreen(id); }, testsupport::kDesktopMs));
    const auto together = [&](unsigned long desktop) {
      return currentDesktop() == desktop && desktopOf(id) == desktop && desktopOf(owner) == desktop &&
             managedOnScreen(id) && about.isVisible() && !about.isMinimized();
    };
    const auto where = [&] {
      return QStringLiteral("user on %1, About on %2 (state %3), panel on %4")
          .arg(currentDesktop())
          .arg(desktopOf(id))
          .arg(x.longs(id, "WM_STATE").value(0))
          .arg(desktopOf(owner));
    };
    const auto hasKeyboard = [&] {
      return x.longs(x.root(), "_NET_ACTIVE_WINDOW").value(0) == id && QApplication::activeWindow() == &about;
    };
    const struct {
      const char *name;
      QStringList args; // wmctrl's, %about for About's window
      unsigned long userOn;
      bool keyboard;
    } steps[] = {
        {"the user goes to another desktop", {QStringLiteral("-s"), QString::number(other)}, other, true},
        {"About sent to another desktop",
         {QStringLiteral("%about"), QStringLiteral("-t"), QString::number(start)},
         other,
         false},
        {"the panel sent to another desktop",
         {QStringLiteral("%panel"), QStringLiteral("-t"), QString::number(start)},
         other,
         false},
        {"the user comes back", {QStringLiteral("-s"), QString::number(start)}, start, true},
    };
    for (const auto &s : steps) {
      SCOPED_TRACE(s.name);
      QStringList args = s.args;
      if (args.first() == QLatin1String("%about") || args.first() == QLatin1String("%panel")) {
        const unsigned long target = args.first() == QLatin1String("%about") ? id : owner;
        args.removeFirst();
        ASSERT_EQ(wmctrlOn(target, args), 0);
      } else {
        ASSERT_EQ(wmctrl(args), 0);
      }
      ASSERT_TRUE(x.windowManagerCaughtUp());
      EXPECT_TRUE(testsupport::waitUntil([&] { return together(s.userOn); }, testsupport::kDesktopMs))
          << qPrintable(where());
      if (s.keyboard) {
        EXPECT_TRUE(testsupport::waitUntil(hasKeyboard, testsupport::kDesktopMs)) << qPrintable(where());
      }
    }

    ASSERT_EQ(testsupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(id)}),
              0);
    ASSERT_TRUE(x.windowManagerCaughtUp());
    EXPECT_TRUE(testsupport::waitUntil([&] { return together(start) && !x.hasWmState(id, "_NET_WM_STATE_HIDDEN"); },
                                       testsupport::kDesktopMs))
        << qPrintable(where());
    about.FermeFentr();
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests(nullptr);
  EXPECT_TRUE(ran);
  if (currentDesktop() != start)
    wmctrl({QStringLiteral("-s"), QString::number(start)});
}

INSTANTIATE_TEST_SUITE_P(, KeeperX11, ::testing::Values(WindowManager::Openbox, WindowManager::IceWm),
                         [](const auto &info) {
                           return std::string(info.param == WindowManager::Openbox ? "Openbox" : "IceWm");
                         });

} // namespace
