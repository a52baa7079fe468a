// The About window's donation answer kept by the preferences across a quit
// and a new start.
#include "about/WinInfos.h"

#include "app/App.h"
#include "app/SharedResources.h"
#include "measure/WinMain.h"
#include "platform/fakes/FakePlatform.h"
#include "shell/Shell.h"
#include "util/Fncts.h"
#include "util/ScopedValue.h"

#include "../about/WinInfosFixture.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

// The donation answer survives a quit and a new start, and stops the
// reminder: the preferences keep it.
TEST_F(WinInfosTest, DonationAnswerSurvivesAQuitAndANewStart) {
  QTemporaryDir prefs;
  ScopedValue folder(Fncts::DossierPref, prefs.path());
  ScopedValue init(Fncts::AinitProg, false);
  (void)WinMain::getWithoutOpening(); // the panel, without the program's start
  WinInfos::setModalRunnerForTests([](WinInfos &shown) { shown.FermeFentr(); });

  WinInfos &w = WinInfos::get();
  w.PrepRappelDon();
  showModal(w, [](WinInfos &shown) { QTest::mouseClick(shown.BevButtDejDon, Qt::LeftButton); });
  ASSERT_TRUE(App::get().DejaDonne);
  Shell::get().PrefsSauver();
  App::get().DejaDonne = false;
  EXPECT_FALSE(Shell::get().PrefsCharger()); // a file was read: not a first run
  EXPECT_TRUE(App::get().DejaDonne);
}
