// Under openbox, each window offers the boxes its settings give it and no
// other: what the window manager allows (_NET_WM_ALLOWED_ACTIONS), the
// Motif hints and the title it shows; a state the window has no box for,
// asked of the desktop anyway, is taken back; the veil's close from the
// desktop is the user's quit, without the internal-error box.
#include "about/WinInfos.h"
#include "app/App.h"
#include "capture/WinCapt.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/Services.h"
#include "platform/fakes/FakePlatform.h"
#include "platform/widgets/QtDialogs.h"
#include "prefs/WinPref.h"
#include "util/Fncts.h"
#include "util/WinModalColor.h"
#include "util/WindowBoxes.h"

#include "StateChangeSeen.h"
#include "TestSupport.h"
#include "WindowBoxRows.h"
#include "panel_wm_fixture.h"

#include <QApplication>
#include <QColorDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

class WindowBoxesX11 : public PanelUnderOpenbox {
protected:
  QList<unsigned long> allowed(QWidget &w) { return x.longs(w.winId(), "_NET_WM_ALLOWED_ACTIONS"); }
  bool allows(QWidget &w, const char *action) { return allowed(w).contains(x.atom(action)); }
  QString allowedText(QWidget &w) {
    QStringList names;
    const QList<unsigned long> actions = allowed(w);
    for (const char *a : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                          "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_RESIZE"})
      if (actions.contains(x.atom(a)))
        names << QString::fromLatin1(a + 15);
    return names.join(QLatin1Char(' '));
  }
  // The boxes the window manager offers are the table's: openbox offers a
  // close command for every window it frames, so only a close box the
  // table asks for is checked.
  void expectBoxes(const char *name, QWidget &w, bool close, bool minimise, bool maximise) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testsupport::kDesktopMs)) << name;
    const auto asTable = [&] {
      return !allowed(w).isEmpty() && allows(w, "_NET_WM_ACTION_MINIMIZE") == minimise &&
             allows(w, "_NET_WM_ACTION_MAXIMIZE_HORZ") == maximise &&
             allows(w, "_NET_WM_ACTION_MAXIMIZE_VERT") == maximise && (!close || allows(w, "_NET_WM_ACTION_CLOSE"));
    };
    EXPECT_TRUE(testsupport::waitUntil(asTable, testsupport::kDesktopMs))
        << name << " offers: " << qPrintable(allowedText(w));
  }
};

TEST_F(WindowBoxesX11, EachWindowOffersTheBoxesOfItsTable) {
  using Row = testsupport::WindowBoxRow;
  const std::vector<Row> rows = testsupport::windowBoxRows();
  for (const Row &row : rows) {
    QWidget &w = row.show();
    if (qstrcmp(row.name, "panel") == 0) {
      // Resizable in height, so openbox offers to maximise it anyway: the
      // desktop is told, and a maximise is taken back (below).
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testsupport::kDesktopMs));
      EXPECT_TRUE(testsupport::waitUntil([&] { return allows(w, "_NET_WM_ACTION_MINIMIZE"); }, testsupport::kDesktopMs))
          << qPrintable(allowedText(w));
      EXPECT_TRUE(allows(w, "_NET_WM_ACTION_CLOSE")) << qPrintable(allowedText(w));
      EXPECT_FALSE(WindowBoxes::BoxesOf(w).maximise);
      continue;
    }
    expectBoxes(row.name, w, row.close, row.minimise, row.maximise);
  }
}

TEST_F(WindowBoxesX11, AboutWindowAndColourPickerHostCannotBeMinimised) {
  WinInfos &about = WinInfos::get();
  about.show();
  expectBoxes("About", about, false, false, false);
  about.FermeFentr();

  // The colour picker's host has no box at all: shown, it never reaches
  // the desktop, which could not minimise, resize or list it.
  WinModalColor &host = WinModalColor::get();
  host.show();
  ASSERT_TRUE(host.isVisible());
  ASSERT_TRUE(x.windowManagerCaughtUp()); // a window it was shown is managed by now
  EXPECT_FALSE(host.internalWinId() && x.stacking().contains(host.internalWinId()));
  EXPECT_FALSE(host.windowHandle() && host.windowHandle()->isVisible());
  host.FermeFentr();
}

TEST_F(WindowBoxesX11, VeilHasAnEmptyTitleAndNoBoxesInTheHints) {
  WinMain &panel = WinMain::get();
  QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
  WinTransp &veil = WinTransp::get();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
  ASSERT_TRUE(testsupport::waitUntil([&] { return !allowed(veil).isEmpty(); }, testsupport::kDesktopMs));
  EXPECT_EQ(QString::fromUtf8(x.bytes(veil.winId(), "_NET_WM_VISIBLE_NAME")).trimmed(), QString());
  const QList<unsigned long> mwm = x.longs(veil.winId(), "_MOTIF_WM_HINTS");
  ASSERT_GE(mwm.size(), 3);
  // Functions and decorations both given: a titled, movable, resizable
  // frame with no minimise, maximise or close.
  EXPECT_EQ(mwm[0] & 3, 3u);
  EXPECT_EQ(mwm[1] & (8 | 16 | 32), 0u) << std::hex << mwm[1];
  EXPECT_EQ(mwm[1] & (2 | 4), 2u | 4u) << std::hex << mwm[1];
  EXPECT_TRUE(mwm[2] & 8) << "title bar, decorations " << std::hex << mwm[2];
  EXPECT_EQ(mwm[2] & (32 | 64), 0u) << std::hex << mwm[2];
}

TEST_F(WindowBoxesX11, VeilClosedFromTheDesktopStartsTheQuitWithoutAnInternalError) {
  WinMain &panel = WinMain::get();
  QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
  WinTransp &veil = WinTransp::get();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
  ASSERT_TRUE(testsupport::waitUntil([&] { return !allowed(veil).isEmpty(); }, testsupport::kDesktopMs));
  // The window manager's close command, as its keyboard shortcut sends it.
  ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"),
                                 {QStringLiteral("-i"), QStringLiteral("-c"), QString::number(veil.winId())}),
            0);
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel.TimerQuit->isActive(); }, testsupport::kDesktopMs));
  panel.TimerQuit->stop();
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << qPrintable(fake.dialogs.texts().join(QLatin1Char('|')));
  EXPECT_TRUE(veil.isVisible());
}

TEST_F(WindowBoxesX11, PanelMaximisedFromTheDesktopComesBackToItsPlace) {
  WinMain &panel = WinMain::get();
  ASSERT_TRUE(testsupport::waitUntil([&] { return !allowed(panel).isEmpty(); }, testsupport::kDesktopMs));
  const QRect before = panel.geometry();
  // The maximise as the window manager answers it: the program may take it
  // back before Qt reads the state (Qt would then never say maximised).
  testsupport::StateChangeSeen maximised(panel, static_cast<uint32_t>(x.atom("_NET_WM_STATE")));
  ASSERT_EQ(testsupport::runTool(QStringLiteral("wmctrl"),
                                 {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(panel.winId()),
                                  QStringLiteral("-b"), QStringLiteral("add,maximized_vert,maximized_horz")}),
            0);
  EXPECT_TRUE(testsupport::waitUntil([&] { return maximised.seen; }, testsupport::kDesktopMs))
      << "the desktop did not maximise it";
  EXPECT_TRUE(testsupport::waitUntil(
      [&] {
        return !panel.isMaximized() && !x.hasWmState(panel.winId(), "_NET_WM_STATE_MAXIMIZED_VERT") &&
               panel.geometry() == before;
      },
      testsupport::kDesktopMs))
      << "panel at " << panel.geometry().x() << "," << panel.geometry().y() << " " << panel.geometry().width() << "x"
      << panel.geometry().height() << ", maximised " << panel.isMaximized();
}

TEST_F(WindowBoxesX11, ColourPickerOpensAloneInFrontOfThePanel) {
  // The panel's colour button with Qt's own colour picker: the picker comes
  // up over the panel, in front of it, and no empty host window of the
  // desktop's lies under it (the user would see it once the picker moves).
  platform::QtDialogs realDialogs;
  platform::ScopedOverrides dialogs({.dialogs = &realDialogs});
  WinMain &panel = WinMain::get();
  bool seen = false, hostManaged = true, inFront = false;
  QRect picker;
  int polls = 0;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
    ++polls;
    auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
    QList<unsigned long> stack = x.stacking();
    if (dialog && dialog->isVisible() && stack.contains(dialog->winId()) && WinModalColor::existing()) {
      seen = true;
      // A host window shown with the picker is managed by now.
      x.windowManagerCaughtUp();
      stack = x.stacking();
      const WinModalColor *host = WinModalColor::existing();
      hostManaged = host->internalWinId() && stack.contains(host->internalWinId());
      inFront = stack.indexOf(dialog->winId()) > stack.indexOf(panel.winId());
      picker = dialog->frameGeometry();
      dialog->reject();
    } else if (polls > 1000) { // never seen in 20 s: let the button's call end
      if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    }
  });
  poll.start();
  QTest::mouseClick(panel.PushButtSelColRect, Qt::LeftButton);
  poll.stop();
  ASSERT_TRUE(seen) << "no colour picker";
  EXPECT_FALSE(hostManaged) << "an empty window under the picker";
  EXPECT_TRUE(inFront) << "under the panel";
  EXPECT_TRUE(picker.intersects(panel.frameGeometry()))
      << "picker " << picker.x() << "," << picker.y() << " " << picker.width() << "x" << picker.height();
}

} // namespace
