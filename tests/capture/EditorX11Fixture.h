#pragma once

// The fixture of the editor's X tests, over the editor alone (EditorAlone,
// EditorFixture.h) in tests/capture and over the fixture with the shell
// behind it (ShellWindowFixture.h) in tests/shell/capture.

#include "app/App.h"
#include "capture/WinCapt.h"
#include "prefs/WinPref.h"
#include "util/Fncts.h"

#include "TestSupport.h"
#include "WindowManagerFixture.h"

#include <QCheckBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// A new editor, shown and active, on a display without a window manager.
template <class Window> class EditorX11On : public testsupport::WithoutWindowManager<Window> {
protected:
  using Base = testsupport::WithoutWindowManager<Window>;
  App &app = App::get();
  WinCapt *c = nullptr;
  void SetUp() override {
    Base::SetUp();
    if (this->HasFatalFailure())
      return;
    app.DossImg = this->dir.path();
    WinPref::get().CheckBoxAffApEnreg->setChecked(false);
    // An editor as made: the one an earlier test of the process used keeps
    // its crop frame's key times, read on that test's clock.
    delete WinCapt::existing();
    c = &WinCapt::get();
    c->Img.markClean();
    c->DebutCapt(QString(), false, false);
    c->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c, testsupport::kDesktopMs));
    // Another window takes the focus first: without a window manager, a
    // window shown again after being hidden while active keeps Qt's focus
    // window, and activating it again would change nothing Qt can see.
    QWidget elsewhere;
    elsewhere.setGeometry(900, 600, 50, 50);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return elsewhere.isActiveWindow(); }, testsupport::kDesktopMs));
    c->raise();
    c->activateWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return c->isActiveWindow(); }, testsupport::kDesktopMs));
  }
  void TearDown() override {
    app.MailboxIdle();
    Fncts::DrapMenu = true;
    if (!c)
      return Window::TearDown();
    c->Img.markClean();
    c->DebutCapt(QString(), false, false);
    c->hide();
    Window::TearDown();
  }
};
