// The key viewer with the shell behind it: the shared menu's shortcut
// closes it, and the preferences keep it open across a quit and a new start.
#include "keyviewer/WinKey.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "measure/WinMain.h"
#include "platform/fakes/FakePlatform.h"
#include "shell/Shell.h"
#include "util/Fncts.h"
#include "util/ScopedValue.h"

#include "../keyviewer/WinKeyFixture.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The shared menu's shortcut works while the viewer is in front: Ctrl+K
// closes it.
TEST_F(WinKeyTest, MenuShortcutClosesTheViewer) {
  App &app = App::get();
  (void)MenuBar1::get();
  Shell::get().AddMenuHandlers();
  (void)WinMain::getWithoutOpening(); // the panel, without the program's start
  Fncts::DrapMenu = true;
  WinKey &w = WinKey::get();
  QApplication::setActiveWindow(&w);
  w.TxtAreaTouch->setFocus();
  QTest::keyClick(w.TxtAreaTouch, Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(testsupport::waitUntil([] { return WinKey::existing() == nullptr; }, 2000));
  EXPECT_FALSE(app.WKeyAff);
}

} // namespace

// Quit with the viewer open: its place and open state go to the
// preferences, and the next start reopens it there.
TEST_F(WinKeyTest, OpenViewerSurvivesAQuitAndANewStart) {
  QTemporaryDir prefs;
  ScopedValue folder(Fncts::DossierPref, prefs.path());
  ScopedValue init(Fncts::AinitProg, false);
  (void)WinMain::getWithoutOpening();

  App &app = App::get();
  app.WinKeyC = {500, 400};
  WinKey &w = WinKey::get();
  w.move(w.pos() + QPoint(11, 7));
  const QPoint place = w.geometry().topLeft();
  // The quit sequence's part: close the viewer, mark it open again, save.
  w.close();
  app.WKeyAff = true;
  Shell::get().PrefsSauver();
  ASSERT_TRUE(testsupport::waitUntil([] { return WinKey::existing() == nullptr; }));

  app.WKeyAff = false;
  app.WinKeyC = {0, 0};
  EXPECT_FALSE(Shell::get().PrefsCharger());
  EXPECT_TRUE(app.WKeyAff);
  EXPECT_EQ(QPoint(app.WinKeyC[0], app.WinKeyC[1]), place);
  EXPECT_EQ(WinKey::get().geometry().topLeft(), place);
}
