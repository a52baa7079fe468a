// Under a real window manager (openbox, started by each test on the X
// display and ended after it): the veil's first switch to full screen from
// the panel, the way back, and the panel kept in front of the veil while
// the user draws on it, in a window and in full screen.
#include "about/WinInfos.h"
#include "app/App.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/Services.h"
#include "platform/fakes/FakePlatform.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include "QtPrint.h"
#include "TestSupport.h"
#include "panel_wm_fixture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class VeilWmX11 : public PanelUnderOpenbox {
protected:
  void SetUp() override {
    // The program's start-up on a fresh home: the About window of the
    // first run is closed at once, the veil is at its default place.
    PanelUnderOpenbox::SetUp();
    if (HasFatalFailure())
      return;
    WinMain &panel = WinMain::get();
    QTest::mouseClick(panel.SegButtFront, Qt::LeftButton); // shows the veil
    WinTransp &veil = WinTransp::get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
    ASSERT_TRUE(panel.SegButtFront->isChecked());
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
  // The window manager and the program are done with the stacking: the
  // window manager has handled what came before, the program has answered
  // what it did, and the window manager that answer.
  void stackingSettled() {
    ASSERT_TRUE(x.windowManagerCaughtUp());
    ASSERT_TRUE(x.windowManagerCaughtUp());
  }
  // Shift-click on the pressed veil button: full screen or back.
  void shiftClickVeilButton() {
    fake.keys.shiftDown = true;
    QTest::mouseClick(WinMain::get().SegButtFront, Qt::LeftButton);
    fake.keys.shiftDown = false;
  }
  bool fullScreenOnScreen() {
    WinTransp &veil = WinTransp::get();
    return veil.isFullScreen() && x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN") &&
           veil.geometry() == QGuiApplication::primaryScreen()->geometry();
  }
  QString describe() {
    WinTransp &veil = WinTransp::get();
    return QStringLiteral("veil at %1, Qt full screen %2, desktop full screen %3")
        .arg(shownRect(veil.geometry()))
        .arg(veil.isFullScreen())
        .arg(x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN"));
  }
  // Position in the window manager's stacking order, bottom first; -1 when
  // the window is not managed.
  qsizetype stackIndex(QWidget &w) { return x.stacking().indexOf(w.winId()); }
  bool panelInFront() {
    const qsizetype panel = stackIndex(WinMain::get()), veil = stackIndex(WinTransp::get());
    return panel >= 0 && veil >= 0 && panel > veil;
  }
  QString stackingText() {
    return QStringLiteral("panel at %1, veil at %2 of %3 (bottom first)")
        .arg(stackIndex(WinMain::get()))
        .arg(stackIndex(WinTransp::get()))
        .arg(x.stacking().size());
  }
  // The user draws on the veil with the real mouse, which makes it the
  // active window: the window manager raises it. The panel shows the size.
  void drawOnVeil(QPoint from, QPoint to) {
    WinTransp &veil = WinTransp::get();
    const QLabel *size = WinMain::get().StTextTaillRect;
    const QString expected = QStringLiteral("%1, %2").arg(to.x() - from.x() + 1).arg(to.y() - from.y() + 1);
    ASSERT_NE(size->text(), expected);
    ASSERT_TRUE(testsupport::waitUntil([&] { return onScreenAsInQt(veil); }, testsupport::kDesktopMs));
    x.moveTo(veil.mapToGlobal(from));
    x.button(1, true);
    x.moveTo(veil.mapToGlobal((from + to) / 2));
    x.moveTo(veil.mapToGlobal(to));
    x.button(1, false);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return veil.isActiveWindow() && size->text() == expected && !veil.MouseDwn(); }, testsupport::kDesktopMs))
        << "active " << veil.isActiveWindow() << ", size " << qPrintable(size->text()) << ", button down "
        << veil.MouseDwn() << "; " << qPrintable(describe());
  }
};

} // namespace

TEST_F(VeilWmX11, FirstSwitchToFullScreenCoversTheScreenAndComesBack) {
  WinTransp &veil = WinTransp::get();
  const QRect windowed = veil.geometry();
  ASSERT_FALSE(veil.isFullScreen());

  shiftClickVeilButton();
  EXPECT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
      << qPrintable(describe());
  EXPECT_TRUE(veil.fullScreenState());
  EXPECT_TRUE(WinMain::get().SegButtFront->isChecked());
  // It stays so: nothing takes the state back once the desktop has done it.
  ASSERT_NO_FATAL_FAILURE(stackingSettled());
  EXPECT_TRUE(fullScreenOnScreen()) << qPrintable(describe());
  // The windowed place is remembered (the preferences keep it).
  EXPECT_EQ(veil.normalGeometry(), windowed) << veil.normalGeometry().x() << "," << veil.normalGeometry().y() << " "
                                             << veil.normalGeometry().width() << "x" << veil.normalGeometry().height();

  settle();
  shiftClickVeilButton();
  EXPECT_TRUE(testsupport::waitUntil(
      [&] { return !veil.isFullScreen() && !x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN"); },
      testsupport::kDesktopMs))
      << qPrintable(describe());
  EXPECT_FALSE(veil.fullScreenState());
  EXPECT_TRUE(testsupport::waitUntil([&] { return veil.geometry() == windowed; }, testsupport::kDesktopMs))
      << qPrintable(describe()) << " expected " << windowed.x() << "," << windowed.y() << " " << windowed.width() << "x"
      << windowed.height();
}

TEST_F(VeilWmX11, PanelStaysInFrontOfTheVeilWhileOneDrawsOnIt) {
  WinMain &panel = WinMain::get();
  WinTransp &veil = WinTransp::get();
  // In a window.
  veil.move(200, 300);
  ASSERT_TRUE(testsupport::waitUntil([&] { return onScreenAsInQt(veil) && veil.pos() == QPoint(200, 300); },
                                     testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(drawOnVeil({100, 80}, {160, 120}));
  EXPECT_TRUE(testsupport::waitUntil([&] { return panelInFront(); }, testsupport::kDesktopMs))
      << "in a window: " << qPrintable(stackingText());

  // In full screen, where the window manager puts the active window above
  // those kept on top.
  settle();
  shiftClickVeilButton();
  ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
      << qPrintable(describe());
  // The key viewer floats above every window too.
  WinKey &viewer = WinKey::get();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer, testsupport::kDesktopMs));
  ASSERT_NO_FATAL_FAILURE(drawOnVeil({400, 400}, {600, 500}));
  ASSERT_NO_FATAL_FAILURE(stackingSettled());
  EXPECT_TRUE(panelInFront()) << "full screen: " << qPrintable(stackingText());
  EXPECT_GT(stackIndex(viewer), stackIndex(veil)) << qPrintable(stackingText());
  viewer.close();
  EXPECT_TRUE(panel.isVisible());

  // The panel's read-outs can be seen and clicked: a click at their place
  // reaches the panel, not the veil.
  ASSERT_TRUE(testsupport::waitUntil([&] { return onScreenAsInQt(panel); }, testsupport::kDesktopMs));
  const QPoint onPanel = panel.StTextTaillRect->mapToGlobal(panel.StTextTaillRect->rect().center());
  x.click(onPanel);
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel.isActiveWindow(); }, testsupport::kDesktopMs));
  EXPECT_EQ(panel.StTextTaillRect->text(), QStringLiteral("201, 101"));
  ASSERT_NO_FATAL_FAILURE(stackingSettled());
  EXPECT_TRUE(panelInFront()) << "after a click on the panel: " << qPrintable(stackingText());

  // Hidden and shown again by the veil button, still in full screen.
  settle();
  QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !veil.isVisible(); }, testsupport::kDesktopMs));
  settle();
  QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
  ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
      << qPrintable(describe());
  settle();
  ASSERT_NO_FATAL_FAILURE(drawOnVeil({300, 300}, {350, 320}));
  ASSERT_NO_FATAL_FAILURE(stackingSettled());
  EXPECT_TRUE(panelInFront()) << "shown again: " << qPrintable(stackingText());
}

TEST_F(VeilWmX11, HiddenVeilSetFullScreenShowsFullScreen) {
  // As at a start-up whose preferences had the veil in full screen: the
  // state is set while the veil is hidden, then the veil is shown.
  WinMain &panel = WinMain::get();
  WinTransp &veil = WinTransp::get();
  QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !veil.isVisible(); }, testsupport::kDesktopMs));
  panel.ChgtPleinEcr(true);
  settle();
  QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
  EXPECT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
      << qPrintable(describe());
  EXPECT_TRUE(testsupport::waitUntil([&] { return veil.minimumSize() == veil.size(); }, testsupport::kDesktopMs));
  settle();
  ASSERT_NO_FATAL_FAILURE(drawOnVeil({400, 400}, {500, 450}));
  ASSERT_NO_FATAL_FAILURE(stackingSettled());
  EXPECT_TRUE(panelInFront()) << qPrintable(stackingText());
}

TEST_F(VeilWmX11, QuittingInFullScreenKeepsTheWindowedPlace) {
  WinTransp &veil = WinTransp::get();
  const QRect windowed = veil.geometry();
  shiftClickVeilButton();
  ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
      << qPrintable(describe());

  ASSERT_TRUE(x.windowManagerCaughtUp()); // a user's quit comes once the desktop is done
  Shell::get().PrefsSauver();             // what the quit sequence writes
  QFile file(QDir(Fncts::DossierPref).filePath(QStringLiteral("Quorvane Prefs.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  const QString expected =
      QStringLiteral("%1,%2,%3,%4").arg(windowed.x()).arg(windowed.y()).arg(windowed.width()).arg(windowed.height());
  EXPECT_TRUE(text.contains(QStringLiteral("Fenetre WinTransp :@: ") + expected)) << qPrintable(text);
  EXPECT_TRUE(text.contains(QStringLiteral("WinTransp PleinEcran :@: True"))) << qPrintable(text);
}

TEST_F(VeilWmX11, FullScreenHiddenShownAndBackKeepsTheWindowedPlace) {
  // Shift at the release on the veil button, then the button clicked
  // twice (hidden, shown: still full screen), twice over, then Shift again.
  WinMain &panel = WinMain::get();
  WinTransp &veil = WinTransp::get();
  const QRect windowed = veil.geometry();
  ASSERT_TRUE(testsupport::waitUntil([&] { return onScreenAsInQt(panel); }, testsupport::kDesktopMs));
  const QPoint button = panel.SegButtFront->mapToGlobal(panel.SegButtFront->rect().center());
  const auto realClick = [&](bool shift) {
    settle();
    fake.keys.shiftDown = shift;
    x.click(button);
  };
  realClick(true);
  ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenOnScreen(); }, testsupport::kDesktopMs))
      << qPrintable(describe());
  fake.keys.shiftDown = false;
  for (int round = 0; round < 2; ++round) {
    realClick(false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !veil.isVisible(); }, testsupport::kDesktopMs))
        << "round " << round;
    realClick(false);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return veil.isVisible() && fullScreenOnScreen(); }, testsupport::kDesktopMs))
        << "round " << round << ": " << qPrintable(describe());
  }
  realClick(true); // Shift held until the click has done its work
  EXPECT_TRUE(testsupport::waitUntil(
      [&] { return !veil.isFullScreen() && !x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN"); },
      testsupport::kDesktopMs))
      << qPrintable(describe());
  fake.keys.shiftDown = false;
  EXPECT_TRUE(testsupport::waitUntil([&] { return veil.geometry() == windowed && onScreenAsInQt(veil); },
                                     testsupport::kDesktopMs))
      << qPrintable(describe()) << " expected " << windowed.x() << "," << windowed.y() << " " << windowed.width() << "x"
      << windowed.height();

  // The quit writes that windowed place.
  ASSERT_TRUE(x.windowManagerCaughtUp());
  Shell::get().PrefsSauver();
  QFile file(QDir(Fncts::DossierPref).filePath(QStringLiteral("Quorvane Prefs.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString expected = QStringLiteral("Fenetre WinTransp :@: %1,%2,%3,%4")
                               .arg(windowed.x())
                               .arg(windowed.y())
                               .arg(windowed.width())
                               .arg(windowed.height());
  EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(expected)) << qPrintable(expected);
}

TEST_F(VeilWmX11, SuperHeldDrawsFromTheCentreWhereTheDesktopTakesAlt) {
  // Openbox moves the window under the pointer on Alt and a press: on
  // Linux the Super key is Alt's equal. The keyboard as it really is.
  platform::QtKeyState realKeys;
  platform::ScopedOverrides keys({.keys = &realKeys});
  WinTransp &veil = WinTransp::get();
  veil.move(300, 300);
  ASSERT_TRUE(testsupport::waitUntil([&] { return onScreenAsInQt(veil) && veil.pos() == QPoint(300, 300); },
                                     testsupport::kDesktopMs));
  settle();
  const QRect before = veil.frameGeometry();
  constexpr unsigned kSuperL = 133;
  x.key(kSuperL, true);
  x.moveTo(veil.mapToGlobal(QPoint(100, 80)));
  x.button(1, true);
  x.moveTo(veil.mapToGlobal(QPoint(115, 90)));
  x.moveTo(veil.mapToGlobal(QPoint(130, 100)));
  x.button(1, false);
  const QLabel *size = WinMain::get().StTextTaillRect;
  // From the centre: twice the pointer's way and the centre pixel.
  EXPECT_TRUE(testsupport::waitUntil([&] { return size->text() == QStringLiteral("61, 41") && !veil.MouseDwn(); },
                                     testsupport::kDesktopMs))
      << "size " << qPrintable(size->text());
  x.key(kSuperL, false);
  ASSERT_TRUE(x.windowManagerCaughtUp()); // a move it made is the program's now
  EXPECT_EQ(veil.frameGeometry(), before) << "the desktop moved the veil";
}
