// The gallery window with the shell behind it: the grid's fields follow the
// layout through the shell's enabling, and Escape during a run, which the
// shared key handler takes, asks the run to stop.
#include "app/App.h"
#include "gallery/window/WinGalr.h"
#include "util/Fncts.h"

#include "../gallery/window/GalleryFixtures.h"
#include "ShellWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the gallery window's layout choice and its Escape key, then reads the results back from
// the window's widgets and the program's shared flags. Both fixtures run on the shell-backed
// window, so a field's enabled state can be checked along with its text. The run flags are static
// or belong to the single App, so tests that change them must put them back.
class Themes : public ThemesOn<ShellWindowFixture> {};
class Gallery : public GalleryOn<ShellWindowFixture> {};

TEST_F(Themes, EachBuiltInLayoutSetsItsDefaults) {
  // 42 matches no layout's value, so the 999 read below can only come from choosing the layout.
  g->TxtFieldGrR->setText("42");
  choose(1);
  EXPECT_EQ(g->DerTheme, ":Gallery Template ListV:");
  EXPECT_EQ(g->TxtGtypGal(), "ListV");
  EXPECT_EQ(g->ThemeGal.TxtGtypGal, "ListV");
  EXPECT_EQ(g->TxtFieldGrR->text(), "999");
  EXPECT_EQ(g->TxtFieldGrC->text(), "1");
  EXPECT_FALSE(g->TxtFieldGrR->isEnabled());
  choose(2);
  EXPECT_EQ(g->TxtFieldGrR->text(), "1");
  EXPECT_EQ(g->TxtFieldGrC->text(), "999");
  EXPECT_TRUE(g->CheckBoxCdrVariabl->isChecked());
  // Returning to the grid after two lists shows that the disabled row field and the checked box
  // are undone.
  choose(0);
  EXPECT_EQ(g->TxtGtypGal(), "GridG");
  EXPECT_EQ(g->TxtFieldGrR->text(), "4");
  EXPECT_EQ(g->TxtFieldGrC->text(), "5");
  EXPECT_EQ(g->TxtFieldThbW->text(), "200");
  EXPECT_EQ(g->PopMenuDpiThb->currentIndex(), 1);
  EXPECT_FALSE(g->CheckBoxCdrVariabl->isChecked());
  EXPECT_TRUE(g->TxtFieldGrR->isEnabled());
  EXPECT_FALSE(g->ThemeGal.GImgGal.isNull());
  EXPECT_TRUE(g->ThemeGal.GImgFin.isNull());
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().join("|").toStdString();
}

TEST_F(Gallery, ThemeListAndSelection) {
  Fncts::AinitProg = false;
  EXPECT_EQ(g->CreerPopMtheme(":Gallery Template ListV:"), 1);
  // An unknown name gives 0, which is also the grid's row, so the result alone cannot tell them
  // apart.
  EXPECT_EQ(g->CreerPopMtheme("absent"), 0);
  // Three layouts plus four commands make 7, even after two calls: the list does not grow.
  EXPECT_EQ(g->PopMenuTheme->count(), 7) << "the built-in rows and the four command rows";
  Fncts::AinitProg = true;
  g->PopMenuTheme->setCurrentIndex(2);
  EXPECT_EQ(g->TxtGtypGal(), "ListH");
  EXPECT_FALSE(g->TxtFieldGrR->isEnabled());
  g->PopMenuTheme->setCurrentIndex(0);
  EXPECT_EQ(g->TxtGtypGal(), "GridG");
  EXPECT_TRUE(g->TxtFieldGrR->isEnabled());
}

TEST_F(Gallery, EscapeDuringARunAsksItToStop) {
  App &app = App::get();
  app.setGalEnCours(true);
  // Cleared first, so a true value after the key press comes from Escape.
  Fncts::ArretUrg = false;
  g->show();
  g->setFocus();
  QTest::keyClick(g, Qt::Key_Escape);
  EXPECT_TRUE(Fncts::ArretUrg.load());
  EXPECT_TRUE(fake.sounds.played.contains("Zoum.wav"));
  app.setGalEnCours(false);
  Fncts::ArretUrg = false;
  g->hide();
}

} // namespace
