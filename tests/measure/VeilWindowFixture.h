#pragma once

// The veil window offscreen beside a panel made without its opening, shared
// by its tests with the panel alone (tests/measure) and with the shell
// behind it (tests/shell); and the veil brought up from a shown panel, for
// the tests that type on it under a real display.

#include "app/App.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include "TestSupport.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

class VeilWindowFixture : public ::testing::Test {
protected:
  platform::fakes::FakePlatform fake;
  WinMain &panel = WinMain::getWithoutOpening();
  WinTransp &veil = WinTransp::get();
  QTemporaryDir dir;

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    panel.WT_RectColor = QColor(0x7F, 0x00, 0x7F);
    panel.SegButtFront->setChecked(true);
    panel.ImgFondElt.clear();
    veil.EffImgDeFond();
    veil.setFullScreenState(false);
    veil.resize(160, 120);
    veil.shape().erase();
    App::get().DrapOkQuit = false;
    // As in a process of its own: start-up not finished, no activation
    // guard running, whatever an earlier test left.
    Fncts::AinitProg = false;
    veil.TimerDrapWinT->stop();
  }
  void TearDown() override {
    panel.TimerQuit->stop();
    veil.hide();
  }

  QString picture(const QString &name, QColor colour, QSize size = {160, 120}) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(img.save(path));
    return path;
  }
  void showVeil() {
    veil.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil));
  }
  QImage grabbed() { return veil.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // What the window really shows: its backing store, painted step by step.
  QImage onScreen() { return veil.screen()->grabWindow(veil.winId()).toImage().convertToFormat(QImage::Format_RGB32); }
};

// Shows the panel, checks its veil button by a click, and brings the veil
// forward; returns once the veil is the active window with its activation
// guard over (each within `boundMs`). Called through ASSERT_NO_FATAL_FAILURE.
inline void showPanelAndActiveVeil(WinMain &panel, int boundMs) {
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, boundMs));
  panel.SegButtFront->setChecked(false);
  QTest::mouseClick(panel.SegButtFront, Qt::LeftButton);
  WinTransp &veil = WinTransp::get();
  veil.bringForward();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, boundMs));
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return veil.isActiveWindow() && !veil.TimerDrapWinT->isActive(); }, boundMs));
}
