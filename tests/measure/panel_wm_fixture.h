#pragma once

// The panel's tests under a window manager (openbox unless the test names
// another): the program started on a fresh home with the panel shown
// (startAndShowPanel), the desktop's services faked, and every window of
// the program hidden after the test.

#include "app/App.h"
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
#include <QPointer>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <optional>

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

  // The server has the window where Qt has it.
  bool onScreenAsInQt(QWidget &w) { return this->x.origin(w.winId()) == w.mapToGlobal(QPoint(0, 0)); }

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
  // The line the quit writes for the panel's place.
  static QString panelLine(const QPoint &p) {
    return QStringLiteral("Fenetre WinMain :@: %1,%2\n").arg(p.x()).arg(p.y());
  }

  // The key viewer opened, closed and opened again, a few times: each time
  // it shows where the program first opened it, and its closing stores that
  // place.
  void keyViewerOpensAgainWhereItWasClosed() {
    App &app = App::get();
    app.WinKeyC = {500, 400};
    std::optional<QPoint> place;
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      app.WKeyAff = true;
      const QPointer<WinKey> viewer = &WinKey::get();
      if (!place)
        place = QPoint(app.WinKeyC[0], app.WinKeyC[1]);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer, testsupport::kDesktopMs));
      const auto there = [&] {
        return this->x.origin(viewer->winId()) == *place && viewer->mapToGlobal(QPoint(0, 0)) == *place;
      };
      EXPECT_TRUE(testsupport::waitUntil(there, testsupport::kDesktopMs))
          << "expected at " << place->x() << "," << place->y() << ", the server has it at "
          << this->x.origin(viewer->winId()).x() << "," << this->x.origin(viewer->winId()).y();
      ASSERT_TRUE(this->x.windowManagerCaughtUp());
      viewer->close();
      EXPECT_EQ(QPoint(app.WinKeyC[0], app.WinKeyC[1]), *place) << "stored at the closing";
      ASSERT_TRUE(testsupport::waitUntil([&] { return !viewer; }, testsupport::kDesktopMs));
    }
  }

  platform::fakes::FakePlatform fake;
};

// ... and set up once the panel is on the screen where Qt has it: the
// window manager has placed it.
template <class Base = ::testing::Test> class PanelPlacedUnderWindowManager : public PanelUnderWindowManager<Base> {
protected:
  using PanelUnderWindowManager<Base>::PanelUnderWindowManager;

  void SetUp() override {
    PanelUnderWindowManager<Base>::SetUp();
    if (::testing::Test::HasFatalFailure())
      return;
    WinMain &panel = WinMain::get();
    ASSERT_TRUE(testsupport::waitUntil([&] { return this->onScreenAsInQt(panel); }, testsupport::kDesktopMs));
  }
};

using PanelUnderOpenbox = PanelUnderWindowManager<>;
