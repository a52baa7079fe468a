#pragma once

// The panel's tests under a window manager (openbox unless the test names
// another): the program started on a fresh home with the panel shown
// (startAndShowPanel), the desktop's services faked, and every window of
// the program hidden after the test.

#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include "WindowManagerFixture.h"
#include "panel_startup.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QTest>
#include <QTimer>

template <class Base = ::testing::Test> class PanelUnderWindowManager : public testsupport::UnderWindowManager<Base> {
protected:
  explicit PanelUnderWindowManager(testsupport::WindowManager which = testsupport::WindowManager::Openbox)
      : testsupport::UnderWindowManager<Base>(which) {}

  void SetUp() override {
    testsupport::UnderWindowManager<Base>::SetUp();
    if (::testing::Test::HasFatalFailure())
      return;
    WinMain *shown = nullptr;
    startAndShowPanel(shown);
    ASSERT_NE(shown, nullptr);
  }
  void TearDown() override {
    if (WinKey *viewer = WinKey::existing())
      viewer->close();
    if (WinTransp *veil = WinTransp::existing())
      veil->hide();
    if (WinPref *pref = WinPref::existing())
      pref->hide();
    if (WinCapt *editor = WinCapt::existing())
      editor->hide();
    if (WinGalr *gallery = WinGalr::existing())
      gallery->hide();
    if (WinMain *panel = WinMain::existing()) {
      panel->SegButtFront->setChecked(false); // as the hidden veil has it
      panel->TimerQuit->stop();
      panel->hide();
    }
    QTest::qWait(50);
  }

  // What the quit writes, once the window manager has handled what came
  // before (a user's quit comes later than that).
  QString writtenAtQuit() {
    if (!this->x.windowManagerCaughtUp())
      ADD_FAILURE() << "no answer from " << qPrintable(this->wm.name());
    Shell::get().PrefsSauver();
    QFile file(QDir(Fncts::DossierPref).filePath(QStringLiteral("Quorvane Prefs.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  // The line the quit writes for the veil's windowed rectangle.
  static QString veilRectLine(const QRect &r) {
    return QStringLiteral("Fenetre WinTransp :@: %1,%2,%3,%4\n").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  }

  platform::fakes::FakePlatform fake;
};

using PanelUnderOpenbox = PanelUnderWindowManager<>;
