/*
 * Checks which menu items and window controls are enabled for a given program state. A test sets
 * shared state directly, chiefly Fncts::DrapMenu, the picture in ImgDest and the Frame origin. It
 * then calls EnableMenuBoutons, and Event_MenuBarSelected where menu items are read, before
 * looking at isEnabled. The windows are reached through get(), so a change made in one can outlast
 * the test; the teardown here clears the picture and the frame.
 */
#include "ShellFixture.h"

#include "text/Localisation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

class Enabling : public ShellFixture {
protected:
  App &app = App::get();
  // The 10 by 10 pixels are left unfilled: what counts is that an image exists, so nothing may
  // depend on their colours.
  void withPicture() {
    WinCapt &c = WinCapt::get();
    c.ImgDest = QImage(10, 10, QImage::Format_RGB32);
  }
  void tearPicture() {
    WinCapt &c = WinCapt::get();
    c.ImgDest = QImage();
    c.Frame.OrgX = c.Frame.OrgY = -1;
  }
  // Runs after a failed assertion too, so a test need not remove its own picture.
  void TearDown() override {
    tearPicture();
    ShellFixture::TearDown();
  }
};

TEST_F(Enabling, MenuItemsFollowTheFreeFlag) {
  // No capture tool on this PATH.
  QTemporaryDir empty;
  // PATH belongs to the whole process, so it is kept here and put back at the end. The checks in
  // between are EXPECT, which carry on after a failure; an ASSERT would return early and leave the
  // empty PATH to later tests.
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", empty.path().toLocal8Bit());
  const char *followers[] = {
      "FichWinKey",      "WinFermerFenetr", "ApplePrefs",   "CoordChoixLoupe", "CaptChoiFich",    "GalrChoiFich",
      "GalrChoiDoss",    "GalrChoiAlb",     "GalrSauvAlb",  "GalrSauvLtxtAbs", "GalrSauvLtxtNat", "GalrSauvLtxtShl",
      "GalrSauvLtxtUrl", "AideAide",        "AppleApropos", "AppleDon",        "AppleVMaJ"};
  for (bool free : {true, false}) {
    Fncts::DrapMenu = free;
    app.EnableMenuBoutons();
    app.Event_MenuBarSelected();
    for (const char *name : followers)
      EXPECT_EQ(MenuBar1::get().item(name)->isEnabled(), free) << name << " free=" << free;
    // Never here: the five captures, the erase item without a veil.
    for (const char *name : {"CaptSelect", "CaptFenetr", "CaptWinTransp", "CaptTtEcr", "CaptTtEcrDiff", "EditClear"})
      EXPECT_FALSE(MenuBar1::get().item(name)->isEnabled()) << name;
    // No picture: nothing to save.
    EXPECT_FALSE(CaptEnreg()->isEnabled());
    EXPECT_FALSE(CaptEnregSs()->isEnabled());
  }
  qputenv("PATH", path);
}

TEST_F(Enabling, BringForwardItemOfTheCurrentWindowIsOff) {
  // Both arrays share one index, and the check k != n relies on that pairing. With n = 1, WinCapt
  // is current, so item 1 must be off while items 0 and 2 are on.
  const char *names[3] = {"WinMain", "WinCapt", "WinGalr"};
  QAction *items[3] = {WinCoord1erPlan(), WinCapt1erPlan(), WinGalr1erPlan()};
  for (int n = 0; n < 3; ++n) {
    app.MngFenetr(names[n], 0, false, false);
    app.Event_MenuBarSelected();
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(items[k]->isEnabled(), k != n) << names[n] << " item " << k;
  }
}

TEST_F(Enabling, SaveFollowsThePictureAndCropTheFrame) {
  WinCapt &c = WinCapt::get();
  withPicture();
  // A picture is enough for saving, but cropping needs a frame as well, so the test starts without
  // one.
  c.Frame.OrgX = c.Frame.OrgY = -1;
  app.EnableMenuBoutons();
  app.Event_MenuBarSelected();
  EXPECT_TRUE(c.PushButtSaveFich->isEnabled());
  EXPECT_TRUE(CaptEnreg()->isEnabled());
  EXPECT_TRUE(CaptEnregSs()->isEnabled());
  EXPECT_FALSE(c.PushButtCrop->isEnabled());
  EXPECT_FALSE(c.TxtFieldCrop->isEnabled());
  EXPECT_FALSE(c.PushButtEffCadrCrop->isEnabled());
  c.Frame.OrgX = 5;
  app.EnableMenuBoutons();
  EXPECT_FALSE(c.PushButtCrop->isEnabled()) << "one coordinate of -1 is no frame";
  c.Frame.OrgY = 7;
  app.EnableMenuBoutons();
  EXPECT_TRUE(c.PushButtCrop->isEnabled());
  // Busy: all of it goes, the menu items with the save button.
  Fncts::DrapMenu = false;
  app.EnableMenuBoutons();
  app.Event_MenuBarSelected();
  EXPECT_FALSE(c.PushButtSaveFich->isEnabled());
  EXPECT_FALSE(CaptEnreg()->isEnabled());
  EXPECT_FALSE(c.PushButtCrop->isEnabled());
  // isVisibleTo tells whether the widget would show if its window did, so the result does not
  // depend on the window being open.
  EXPECT_FALSE(c.CanvSelColRect->isVisibleTo(&c));
  EXPECT_FALSE(c.PushButtRotC->isEnabled());
}

TEST_F(Enabling, ControlsOfTheFourWindowsBusyAndFree) {
  WinMain &m = WinMain::get();
  WinCapt &c = WinCapt::get();
  WinGalr &g = WinGalr::get();
  WinPref &p = WinPref::get();
  for (bool free : {false, true}) {
    Fncts::DrapMenu = free;
    app.EnableMenuBoutons();
    // The element type is spelled out because the pointers are of different widget classes, from
    // which a bare braced list could not deduce one.
    for (QWidget *w : std::initializer_list<QWidget *>{
             m.SegButtFront,          m.PushButtImgFd,   m.DisclosTriang,    m.SliderTransp,
             m.PushButtSelColRect,    m.CheckBoxLcLoupe, c.CanvImg,          c.TxtFieldEch,
             c.UpDownArowEch,         c.TxtFieldDpi,     c.PushButtSymAxeH,  c.PushButtRotG,
             c.PushButtSelColRect,    c.TxtFieldNomSauv, c.PopMenuTypImg,    g.ListBoxFimg,
             g.PushButtPressPapList,  g.PushButtAddDoss, g.PopMenuTheme,     g.TxtFieldTitreGal,
             g.TxtFieldThbW,          g.PopMenuDate,     g.CheckBoxUpdtGal,  g.PushButtGenerGal,
             p.PushButt_ChoiDossCapt, p.CheckBoxCaptSon, p.CheckBoxAutoUpdt, p.CheckBoxAffHlpTg})
      EXPECT_EQ(w->isEnabled(), free) << w->objectName().toStdString() << " free=" << free;
    EXPECT_EQ(m.CanvSelColRect->isVisibleTo(&m), free);
    // These two stay off in both passes: a free program is not enough to enable them.
    EXPECT_FALSE(m.StTextPCentTransp->isEnabled());
    EXPECT_FALSE(m.CheckBoxQtLoupe->isEnabled());
    // Left alone: the gallery folder field and the preference window's own.
    EXPECT_TRUE(g.TxtFieldDossGal->isEnabled());
    EXPECT_TRUE(p.CheckBoxUneFenetr->isEnabled());
  }
}

TEST_F(Enabling, GridFieldsOnlyForTheGridLayout) {
  WinGalr &g = WinGalr::get();
  // The type must match exactly: "#" counts like "GridG", but "GridG " with a trailing space does
  // not.
  const std::pair<const char *, bool> cases[] = {{"GridG", true},  {"#", true},       {"ListV", false},
                                                 {"ListH", false}, {"GridG ", false}, {"", false}};
  for (const auto &[type, on] : cases) {
    g.ThemeGal.TxtGtypGal = type;
    app.EnableMenuBoutons();
    EXPECT_EQ(g.TxtFieldGrR->isEnabled(), on) << type;
    EXPECT_EQ(g.TxtFieldGrC->isEnabled(), on) << type;
  }
}

TEST_F(Enabling, GenerateButtonBecomesTheStopButtonDuringARun) {
  WinGalr &g = WinGalr::get();
  // The run is refreshed once while free and once while busy. In the busy state the button must
  // show the stop label and stay enabled, though PushButtAddFich beside it is off.
  app.setGalEnCours(true);
  Fncts::DrapMenu = true;
  app.EnableMenuBoutons();
  Fncts::DrapMenu = false;
  app.EnableMenuBoutons();
  EXPECT_EQ(g.PushButtGenerGal->text(), Localisation::Btn_Arreter());
  EXPECT_TRUE(g.PushButtGenerGal->isEnabled());
  EXPECT_FALSE(g.PushButtAddFich->isEnabled());
  // The label is expected back only after the run flag is cleared and the controls are refreshed.
  app.setGalEnCours(false);
  Fncts::DrapMenu = true;
  app.EnableMenuBoutons();
  EXPECT_EQ(g.PushButtGenerGal->text(), QString("Générer galerie"));
  EXPECT_TRUE(g.PushButtGenerGal->isEnabled());
}

TEST_F(Enabling, EraseItemNeedsTheVeilOn) {
  WinMain::get().SegButtFront->setChecked(false);
  app.Event_MenuBarSelected();
  EXPECT_FALSE(EditClear()->isEnabled());
}

} // namespace
