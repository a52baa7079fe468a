// Under a real X display, where a window's size changes when the display
// server says so: the panel folds and unfolds by its triangle, snaps when
// its height is dragged, and keeps its width.
#include "app/App.h"
#include "measure/WinMain.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include "PanelWindows.h"
#include "TestSupport.h"
#include "WindowManagerFixture.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using PanelFoldX11 = testsupport::FreshPanel<testsupport::WithoutWindowManager<>>;

TEST_F(PanelFoldX11, TriangleAndDraggedHeightAgree) {
  platform::fakes::FakePlatform fake;
  App::get();
  WinMain &panel = WinMain::getWithoutOpening();
  Fncts::AinitProg = true;
  Fncts::DrapMenu = true;
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, testsupport::kDesktopMs));
  ASSERT_TRUE(testsupport::waitUntil([&] { return panel.contentHeight() == 112; }, 5000)) << panel.contentHeight();

  QTest::mouseClick(panel.DisclosTriang, Qt::LeftButton);
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel.contentHeight() == 34; }, 5000)) << panel.contentHeight();
  EXPECT_FALSE(panel.DisclosTriang->isChecked());
  EXPECT_TRUE(Fncts::AinitProg);

  // The user drags the lower edge past the middle: the panel unfolds.
  panel.resize(170, 80 + panel.menuBarInsideHeight());
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel.contentHeight() == 112; }, 5000)) << panel.contentHeight();
  EXPECT_TRUE(panel.DisclosTriang->isChecked());

  // Short of the middle: it folds.
  panel.resize(170, 60 + panel.menuBarInsideHeight());
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel.contentHeight() == 34; }, 5000)) << panel.contentHeight();
  EXPECT_FALSE(panel.DisclosTriang->isChecked());

  QTest::mouseClick(panel.DisclosTriang, Qt::LeftButton);
  EXPECT_TRUE(testsupport::waitUntil([&] { return panel.contentHeight() == 112; }, 5000)) << panel.contentHeight();
  EXPECT_EQ(panel.width(), 170);
  Fncts::AinitProg = false;
  Fncts::DrapMenu = false;
  panel.hide();
}
