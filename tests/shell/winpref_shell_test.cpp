// The preferences window among the other windows and the shell: its
// help-tag box acts on every window's tags, its closing folds the panel back,
// it sits beside the editor, and the preferences command shows it.
#include "prefs/WinPref.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "measure/WinMain.h"
#include "platform/fakes/FakePlatform.h"
#include "shell/Shell.h"
#include "util/Fncts.h"
#include "util/ScopedValue.h"

#include <QCheckBox>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using platform::fakes::FakePlatform;

namespace {

// Program-wide flags as a test left them are put back.
struct FlagsGuard {
  ScopedValue<bool> ainit{Fncts::AinitProg}, help{Fncts::AffHelpTag}, menu{Fncts::DrapMenu};
};

// The user interface is free, so the controls that follow it are enabled.
void interfaceFree() {
  WinMain::getWithoutOpening(); // the panel without the program's start-up
  Fncts::DrapMenu = true;
  App::get().EnableMenuBoutons();
}

} // namespace

TEST(WinPrefBehaviour, HelpTagBoxActsOnlyAfterStartUp) {
  FakePlatform fake;
  FlagsGuard flags;
  WinPref &w = WinPref::get();
  Fncts::AinitProg = false;
  Fncts::AffHelpTag = true;
  w.SliderVol->setValue(42);
  w.CheckBoxAffHlpTg->setChecked(!w.CheckBoxAffHlpTg->isChecked()); // during start-up: nothing
  EXPECT_TRUE(Fncts::AffHelpTag);
  EXPECT_EQ(w.SliderVol->toolTip(), "42");

  // The other windows, each with a help tag of its own.
  WinMain &panel = WinMain::getWithoutOpening();
  QWidget *others[] = {panel.SliderTransp, WinCapt::get().PushButtCentrImg, WinGalr::get().PushButtGenerGal};
  for (QWidget *o : others)
    o->setToolTip(o->objectName() + " tag");
  // The editor and the gallery window stored their tags when they opened:
  // theirs change through their help-tag method.
  WinCapt::get().AffMasqHelpTag("PushButtCentrImg", "PushButtCentrImg tag");
  WinGalr::get().AffMasqHelpTag("PushButtGenerGal", "PushButtGenerGal tag");

  Fncts::AinitProg = true;
  interfaceFree();
  w.CheckBoxAffHlpTg->setChecked(true);
  QTest::mouseClick(w.CheckBoxAffHlpTg, Qt::LeftButton, {}, QPoint(8, 10)); // the user unticks it
  EXPECT_FALSE(w.CheckBoxAffHlpTg->isChecked());
  EXPECT_FALSE(Fncts::AffHelpTag);
  EXPECT_EQ(w.SliderVol->toolTip(), ""); // cleared with the others
  for (QWidget *o : others)
    EXPECT_TRUE(o->toolTip().isEmpty()) << o->objectName().toStdString();   // the main windows' tags follow
  QTest::mouseClick(w.CheckBoxAffHlpTg, Qt::LeftButton, {}, QPoint(8, 10)); // ticked again
  EXPECT_TRUE(Fncts::AffHelpTag);
  EXPECT_EQ(w.SliderVol->toolTip(), "42"); // the recorded text comes back
  for (QWidget *o : others)
    EXPECT_EQ(o->toolTip(), o->objectName() + " tag");
}

TEST(WinPrefBehaviour, ClosingFoldsThePanelBackOnlyWhenTheCommandUnfoldedIt) {
  FakePlatform fake;
  WinPref &w = WinPref::get();
  WinMain &panel = WinMain::getWithoutOpening();
  App &app = App::get();
  app.setAppQuitting(false);

  // The preferences command unfolded the panel; the triangle is untouched.
  panel.DisclosTriang->setChecked(true);
  w.DpRabaissDisclosTriang = true;
  w.show();
  w.close();
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(panel.DisclosTriang->isChecked());
  EXPECT_FALSE(w.DpRabaissDisclosTriang);
  EXPECT_EQ(WinPref::existing(), &w); // hidden, not closed

  // The user unfolded it himself: closing leaves it unfolded.
  panel.DisclosTriang->setChecked(true);
  EXPECT_FALSE(w.DpRabaissDisclosTriang);
  w.show();
  w.close();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(panel.DisclosTriang->isChecked());

  // The application quits: the window closes, the triangle is not touched.
  w.DpRabaissDisclosTriang = true;
  EXPECT_FALSE(w.Event_CancelClosing(true));
  EXPECT_TRUE(panel.DisclosTriang->isChecked());
  w.DpRabaissDisclosTriang = false;
}

TEST(WinPrefBehaviour, RePosWinPlacesItBesideTheEditor) {
  WinPref &w = WinPref::get();
  WinCapt &editor = WinCapt::get();
  editor.setGeometry(QRect(-300, 5000, editor.width(), editor.height())); // off screen, hidden
  w.RePosWin(editor.geometry());
  EXPECT_EQ(w.geometry().topLeft(), QPoint(-240, 5020)); // not clamped
}

TEST(WinPrefBehaviour, ThePreferencesCommandAndTheCloseBoxTogether) {
  FakePlatform fake;
  WinMain &panel = WinMain::getWithoutOpening();
  WinPref &w = WinPref::get();
  WinCapt &editor = WinCapt::get();
  App::get().setAppQuitting(false);
  editor.setGeometry(QRect(200, 150, editor.width(), editor.height()));
  panel.DisclosTriang->setChecked(false); // the panel is folded
  ASSERT_NE(ApplePrefs(), nullptr);
  ApplePrefs()->setEnabled(true);

  Shell::get().ApplePrefs_Action();
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(panel.DisclosTriang->isChecked());
  EXPECT_TRUE(w.DpRabaissDisclosTriang);
  EXPECT_EQ(w.geometry().topLeft(), QPoint(260, 170));

  w.close(); // the close box
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(panel.DisclosTriang->isChecked()); // folded back
  EXPECT_FALSE(w.DpRabaissDisclosTriang);

  // Shown again, then the user folds and unfolds the panel himself: the
  // close box leaves it as he left it.
  Shell::get().ApplePrefs_Action();
  panel.DisclosTriang->setChecked(false);
  panel.DisclosTriang->setChecked(true);
  w.close();
  EXPECT_TRUE(panel.DisclosTriang->isChecked());
}
