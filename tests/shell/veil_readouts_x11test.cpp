// Under openbox with the real mouse: a rectangle as large as the screen is
// drawn on the full-screen veil, and the panel's read-outs show every digit
// of the size, the pointer's position, the diagonal and the angle.
#include "about/WinInfos.h"
#include "app/App.h"
#include "measure/ReadOutLabel.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include "TestSupport.h"
#include "panel_wm_fixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using VeilReadOutsX11 = PanelUnderOpenbox; // the fakes: no dialog blocks, no key held

TEST_F(VeilReadOutsX11, AScreenWideRectangleReadsWhole) {
  WinMain &panel = WinMain::get();
  if (!panel.SegButtFront->isChecked())
    QTest::mouseClick(panel.SegButtFront, Qt::LeftButton); // shows the veil
  WinTransp &veil = WinTransp::get();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
  ASSERT_TRUE(testsupport::waitUntil([&] { return !veil.TimerDrapWinT->isActive(); }, testsupport::kDesktopMs));
  panel.ChgtPleinEcr(true);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_TRUE(testsupport::waitUntil([&] { return veil.isFullScreen() && veil.geometry() == screen; },
                                     testsupport::kDesktopMs));
  // The panel away from the corners and from the path of the drag.
  panel.move(screen.width() / 5, screen.height() * 2 / 3);
  ASSERT_TRUE(testsupport::waitUntil([&] { return x.origin(veil.winId()) == veil.mapToGlobal(QPoint(0, 0)); },
                                     testsupport::kDesktopMs));

  // From the second pixel to the last one: 1919 x 1079 on a 1920 x 1080
  // screen.
  const QPoint from(1, 1), to(screen.width() - 1, screen.height() - 1);
  x.moveTo(veil.mapToGlobal(from));
  x.button(1, true);
  x.moveTo(veil.mapToGlobal(QPoint(to.x() / 2, to.y() / 3)));
  x.moveTo(veil.mapToGlobal(to));
  x.button(1, false);
  const QString size = QStringLiteral("%1, %2").arg(to.x() - from.x() + 1).arg(to.y() - from.y() + 1);
  ASSERT_TRUE(testsupport::waitUntil([&] { return panel.StTextTaillRect->text() == size && !veil.MouseDwn(); },
                                     testsupport::kDesktopMs))
      << qPrintable(panel.StTextTaillRect->text());
  EXPECT_EQ(panel.StTextCoordMouse->text(), QStringLiteral("%1, %2").arg(to.x()).arg(to.y()));

  for (QLabel *l : {panel.StTextCoordMouse, panel.StTextTaillRect, panel.StTextDiagRect, panel.StTextAngRect,
                    panel.StTextPCentTransp}) {
    SCOPED_TRACE(l->objectName().toStdString() + ": " + l->text().toStdString());
    auto *readOut = dynamic_cast<ReadOutLabel *>(l);
    EXPECT_NE(readOut, nullptr);
    if (readOut) {
      EXPECT_LE(ReadOutLabel::textWidth(readOut->shownFont(), l->text()), readOut->textRoom());
    }
    // On the screen: nothing runs out past the label's left edge.
    const QImage img = l->grab().toImage();
    EXPECT_FALSE(inkInColumn(img, 0));
  }
  // The two read-outs of a row stand apart.
  if (auto *sizeReadOut = dynamic_cast<ReadOutLabel *>(panel.StTextTaillRect)) {
    EXPECT_GE(panel.StTextTaillRect->x() - panel.StTextCoordMouse->geometry().right() - 1 + sizeReadOut->gap(), 6);
  }

  veil.hide();
  panel.hide();
}
