// Under openbox and IceWM: the veil's windowed rectangle survives every way
// through full screen (a minimise taken back, a hide and a show, moves asked
// while in full screen, a quit in full screen): the veil comes back to it
// and the quit writes it; a place the desktop gives it as a window is taken
// back, one the user drags it to is kept.
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include "QtPrint.h"
#include "TestSupport.h"
#include "panel_wm_fixture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::WindowManager;

class VeilWindowed : public PanelUnderOpenbox {
protected:
  using PanelUnderOpenbox::PanelUnderWindowManager;

  void SetUp() override {
    PanelUnderOpenbox::SetUp();
    if (HasFatalFailure())
      return;
    QTest::mouseClick(WinMain::get().SegButtFront, Qt::LeftButton); // shows the veil
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&WinTransp::get(), testsupport::kDesktopMs));
    settle();
  }
  // A user's next click comes after the veil's activation guard: once the
  // window manager has handled what came before (an activation it gives
  // has then reached the veil), the guard is over.
  void settle() {
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_TRUE(testsupport::waitUntil([] { return Fncts::AinitProg && !WinTransp::get().TimerDrapWinT->isActive(); },
                                       testsupport::kDesktopMs));
  }
  // Shift-click on the pressed veil button: full screen or back.
  void shiftClickVeilButton() {
    settle();
    fake.keys.shiftDown = true;
    QTest::mouseClick(WinMain::get().SegButtFront, Qt::LeftButton);
    fake.keys.shiftDown = false;
  }
  // Hidden, and let go by the desktop (WM_STATE removed or withdrawn): a
  // user's next click comes later than that.
  bool hiddenOnScreen() {
    WinTransp &veil = WinTransp::get();
    const QList<unsigned long> state = x.longs(veil.winId(), "WM_STATE");
    return !veil.isVisible() && (state.isEmpty() || state.first() == 0);
  }
  // The desktop has the veil in hand, shown (ICCCM's WM_STATE, which only
  // the window manager writes).
  bool managedOnScreen() {
    const QList<unsigned long> state = x.longs(WinTransp::get().winId(), "WM_STATE");
    return !state.isEmpty() && state.first() == 1;
  }
  bool fullScreenOnScreen() {
    WinTransp &veil = WinTransp::get();
    return veil.isVisible() && veil.isFullScreen() && !veil.isMinimized() && managedOnScreen() &&
           x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") &&
           veil.geometry() == QGuiApplication::primaryScreen()->geometry();
  }
  // The veil in a window where the server has it too.
  bool windowedAt(const QRect &r) {
    WinTransp &veil = WinTransp::get();
    return veil.isVisible() && !veil.isFullScreen() && managedOnScreen() &&
           !x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") && veil.geometry() == r &&
           x.origin(veil.winId()) == r.topLeft();
  }
  QString describe() {
    WinTransp &veil = WinTransp::get();
    return QStringLiteral("veil at %1 (server %2,%3), Qt full screen %4, desktop full screen %5, minimised %6")
               .arg(shownRect(veil.geometry()))
               .arg(x.origin(veil.winId()).x())
               .arg(x.origin(veil.winId()).y())
               .arg(veil.isFullScreen())
               .arg(x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN"))
               .arg(veil.isMinimized()) +
           QStringLiteral(", its window at %1").arg(shownRect(veil.windowHandle()->geometry()));
  }
  // The veil button clicked twice in full screen, each click once the
  // desktop has finished with the one before.
  void hideAndShowAgain() {
    WinTransp &veil = WinTransp::get();
    settle();
    QTest::mouseClick(WinMain::get().SegButtFront, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return hiddenOnScreen(); }, testsupport::kDesktopMs));
    settle();
    QTest::mouseClick(WinMain::get().SegButtFront, Qt::LeftButton);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return fullScreenOnScreen() && veil.isActiveWindow(); }, testsupport::kDesktopMs))
        << qPrintable(describe());
  }
  void movePanelBy(QPoint step) {
    WinMain &panel = WinMain::get();
    const QPoint to = panel.pos() + step;
    panel.move(to);
    ASSERT_TRUE(testsupport::waitUntil([&] { return panel.pos() == to; }, testsupport::kDesktopMs));
  }
  // What the quit writes, once the desktop and the program are done with
  // what came before (a user's quit comes later than that: the program then
  // knows the veil as the desktop shows it).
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

  // Each way through full screen, from a windowed place of its own.
  void everyWayKeepsTheWindowedRect() {
    WinTransp &veil = WinTransp::get();
    WinMain &panel = WinMain::get();
    struct Way {
      const char *name;
      std::function<void()> inFullScreen;
      bool quitInFullScreen;
    };
    const Way ways[] = {
        {"minimised, taken back",
         [&] {
           veil.setWindowState(veil.windowState() | Qt::WindowMinimized);
           ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
               << qPrintable(describe());
         },
         false},
        {"hidden and shown",
         [&] {
           for (int i = 0; i < 2; ++i) {
             ASSERT_NO_FATAL_FAILURE(hideAndShowAgain());
           }
         },
         false},
        {"a long time with the panel moved, hidden and shown, then the quit",
         [&] {
           for (int i = 1; i <= 4; ++i) {
             ASSERT_NO_FATAL_FAILURE(movePanelBy(QPoint(-10, 10)));
             ASSERT_NO_FATAL_FAILURE(hideAndShowAgain());
           }
         },
         true},
        {"a long time with the panel moved, then the quit",
         [&] {
           for (int i = 1; i <= 4; ++i) {
             ASSERT_NO_FATAL_FAILURE(movePanelBy(QPoint(-10, 10)));
             ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
                 << qPrintable(describe());
           }
         },
         true},
        {"the quit at once", [] {}, true},
        {"a long time with the panel moved, then back",
         [&] {
           for (int i = 1; i <= 4; ++i) {
             ASSERT_NO_FATAL_FAILURE(movePanelBy(QPoint(10, -10)));
             ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
                 << qPrintable(describe());
           }
         },
         false},
        {"straight back", [] {}, false},
    };
    int n = 0;
    for (const Way &way : ways) {
      const std::string what = std::string(way.name) + " under " + wm.name().toStdString();
      const QRect windowed(260 + 37 * n, 120 + 23 * n, 300 + 11 * n, 200 + 7 * n);
      ++n;
      // The desktop has finished with the way before: a place it had kept
      // for the veil does not come after the new one.
      ASSERT_TRUE(x.windowManagerCaughtUp()) << what;
      veil.setGeometry(windowed);
      if (!veil.isVisible()) {
        settle();
        QTest::mouseClick(panel.SegButtFront, Qt::LeftButton); // shows the veil again
      }
      ASSERT_TRUE(testsupport::waitUntil([&] { return windowedAt(windowed); }, testsupport::kDesktopMs))
          << what << ": " << qPrintable(describe());
      shiftClickVeilButton();
      ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
          << what << ": " << qPrintable(describe());
      ASSERT_TRUE(x.windowManagerCaughtUp()) << what; // the user's next act comes later
      way.inFullScreen();
      if (HasFatalFailure())
        return;
      ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
          << what << ": " << qPrintable(describe());
      if (way.quitInFullScreen) {
        const QString text = written();
        EXPECT_TRUE(text.contains(rectLine(windowed))) << what << "\n" << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("WinTransp PleinEcran :@: True"))) << what;
        EXPECT_FALSE(veil.fullScreenState()) << what;
        // The quit goes on closing the windows and ends the program; here the
        // program goes on, so the veil is hidden once the desktop has taken
        // it out of full screen, as a user's next click would come.
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return managedOnScreen() && !x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN"); },
            testsupport::kDesktopMs))
            << what << ": " << qPrintable(describe());
        settle();
        QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return hiddenOnScreen(); }, testsupport::kDesktopMs));
        continue;
      }
      shiftClickVeilButton();
      EXPECT_TRUE(testsupport::waitUntil([&] { return windowedAt(windowed); }, testsupport::kDesktopMs))
          << what << ": back at " << qPrintable(describe()) << ", expected " << qPrintable(shownRect(windowed));
      EXPECT_TRUE(testsupport::waitUntil([&] { return !veil.returningToWindow() && windowedAt(windowed); },
                                         testsupport::kDesktopMs))
          << what << ": " << qPrintable(describe());
      EXPECT_EQ(veil.windowedRect(), windowed) << what;
      const QString text = written();
      EXPECT_TRUE(text.contains(rectLine(windowed))) << what << "\n" << qPrintable(text);
      EXPECT_TRUE(text.contains(QStringLiteral("WinTransp PleinEcran :@: False"))) << what;
    }
  }

  // A place the desktop gives the windowed veil (a pager's or a tiling
  // key's move and resize) is taken back; a drag of its title bar, the
  // pointer's button held, is the user's: kept, written at the quit, and
  // the place it shows again with.
  void onlyTheUsersPlaceIsKept() {
    WinTransp &veil = WinTransp::get();
    const QRect windowed(400, 300, 320, 200);
    ASSERT_TRUE(x.windowManagerCaughtUp());
    veil.setGeometry(windowed);
    ASSERT_TRUE(testsupport::waitUntil([&] { return windowedAt(windowed); }, testsupport::kDesktopMs))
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
      ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"),
                                     {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(veil.winId()),
                                      QStringLiteral("-e"), move.geometry}),
                0);
      ASSERT_TRUE(x.windowManagerCaughtUp());
      EXPECT_TRUE(testsupport::waitUntil([&] { return windowedAt(windowed); }, testsupport::kDesktopMs))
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
    EXPECT_TRUE(testsupport::waitUntil([&] { return windowedAt(dragged); }, testsupport::kDesktopMs))
        << qPrintable(describe());
    EXPECT_EQ(veil.windowedRect(), dragged);
    const QString text = written();
    EXPECT_TRUE(text.contains(rectLine(dragged))) << qPrintable(text);

    // Hidden and shown again: the place it had.
    settle();
    QTest::mouseClick(WinMain::get().SegButtFront, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return hiddenOnScreen(); }, testsupport::kDesktopMs));
    settle();
    QTest::mouseClick(WinMain::get().SegButtFront, Qt::LeftButton);
    EXPECT_TRUE(testsupport::waitUntil([&] { return windowedAt(dragged); }, testsupport::kDesktopMs))
        << qPrintable(describe());
  }
};

class VeilWindowedUnderIceWm : public VeilWindowed {
protected:
  VeilWindowedUnderIceWm() : VeilWindowed(WindowManager::IceWm) {}
};

} // namespace

TEST_F(VeilWindowed, EveryWayThroughFullScreenKeepsTheWindowedRect) {
  everyWayKeepsTheWindowedRect();
}

TEST_F(VeilWindowedUnderIceWm, EveryWayThroughFullScreenKeepsTheWindowedRect) {
  everyWayKeepsTheWindowedRect();
}

TEST_F(VeilWindowed, OnlyTheUsersPlaceIsKept) {
  onlyTheUsersPlaceIsKept();
}

TEST_F(VeilWindowedUnderIceWm, OnlyTheUsersPlaceIsKept) {
  onlyTheUsersPlaceIsKept();
}
