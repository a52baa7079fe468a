// The preferences window: its layout, the help-tag box, the volume slider,
// the capture-folder button and the settings its controls show and set.
#include "prefs/WinPref.h"

#include "app/App.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"
#include "util/ScopedValue.h"

#include "FakeShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using platform::fakes::FakeDialogs;
using platform::fakes::FakePlatform;

namespace {

// Program-wide flags as a test left them are put back.
struct FlagsGuard {
  // A guard is declared before the first write to these flags, since it can only give back the
  // values they held when it was built.
  ScopedValue<bool> ainit{Fncts::AinitProg}, help{Fncts::AffHelpTag}, menu{Fncts::DrapMenu};
};

// Finds a control by its object name at any depth under the content widget. The result is null
// when no child has that name, so a caller checks it before use.
QWidget *control(const char *name) {
  return WinPref::get().content()->findChild<QWidget *>(name);
}

// A window as start-up makes it, whatever earlier tests did to the one
// instance.
WinPref &freshWindow() {
  // The order matters: the old window goes first, or get() would hand it back, and the settings
  // are reset before get(), so the new window is built from default ones. Deleting a null pointer
  // does nothing, so no earlier window is needed. References to the old window are dead after this
  // call.
  delete WinPref::existing();
  App::get().settings() = prefs::Settings();
  return WinPref::get();
}

// The user interface is free, so the controls that follow it are enabled:
// the enabling asked of the shell enables the window's own, as the shell's
// does.
struct InterfaceFree {
  // The window is looked up at each call rather than captured, because freshWindow() may have
  // replaced it since. With no window there is nothing to enable.
  testsupport::FakeShell shell{[] {
    if (WinPref *w = WinPref::existing())
      w->EnableControls(Fncts::DrapMenu);
  }};
  // The flag is set before the call because the callback passes on whatever DrapMenu holds at that
  // moment.
  InterfaceFree() {
    Fncts::DrapMenu = true;
    App::get().EnableMenuBoutons();
  }
};

} // namespace

TEST(WinPrefLayout, ControlsSitWhereTheLayoutPutsThem) {
  // Built before the window, so that a dialog asked for while it opens lands in
  // fake.dialogs.shown, which the end of this test counts.
  FakePlatform fake;
  WinPref &w = freshWindow();
  EXPECT_EQ(w.windowTitle(), "Préférences…");
  EXPECT_EQ(w.content()->size(), QSize(420, 497));
  EXPECT_EQ(w.minimumSize(), w.maximumSize()); // not resizable
  EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
  // The two hints are joined before the test, so the result is false only when neither of them is
  // set.
  EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(w.isVisible());

  struct Row {
    const char *name;
    QRect rect;
    const char *text; // caption, label text; nullptr: not checked
  };
  // Rectangles are relative to the content widget. A label and its control share a row:
  // LabelDelaiAvCapt starts at 20 and is 304 wide, so it ends at 324, six pixels before
  // PopMenuDelaiAvCapt at 330.
  const Row rows[] = {
      {"StTextPathDossBtn", {20, 116, 150, 20}, "Dossier Capture"},
      {"StTextCaptDossPath", {28, 142, 372, 52}, nullptr},
      {"CheckBoxCaptSon", {20, 329, 360, 20}, "Jouer un son lors de la capture"},
      {"CheckBoxCaptPasOmbre", {20, 265, 360, 20}, "Ne pas capturer l’Ombre de la Fenêtre"},
      {"CheckBoxCaptCurseur", {20, 297, 360, 20}, "Capturer le Curseur"},
      {"CheckBoxAutoUpdt", {20, 457, 380, 20}, "Vérifier automatiquement les mises à jour"},
      {"CheckBoxAffHlpTg", {20, 425, 380, 20}, "Afficher les bulles d'aide"},
      {"PushButt_ChoiDossCapt", {162, 116, 130, 20}, "Choisir dossier…"},
      {"LabelDelaiAvCapt", {20, 233, 304, 20}, "Délai avant capture en différée (secondes) :"},
      {"PopMenuDelaiAvCapt", {330, 233, 50, 20}, nullptr},
      {"CheckBoxAffApEnreg", {20, 201, 360, 20}, "Afficher le fichier image après enregistrement"},
      {"StTextVolume", {120, 393, 130, 20}, "Effets sonores :"},
      {"SliderVol", {260, 393, 140, 23}, nullptr},
      {"LabelDemarApp", {20, 20, 240, 20}, "Démarrer l'application avec la fenêtre :"},
      {"PopMenuFenetr", {266, 20, 134, 20}, nullptr},
      {"CheckBoxUneFenetr", {20, 52, 380, 20}, "N'afficher qu'une fenêtre à la fois"},
      {"Separator2", {20, 361, 380, 20}, nullptr},
      {"Separator1", {20, 84, 380, 20}, nullptr},
  };
  for (const Row &r : rows) {
    QWidget *c = control(r.name);
    ASSERT_NE(c, nullptr) << r.name;
    // The search by name goes through nested widgets and a geometry is relative to the direct
    // parent, so the rectangle means a place in the window only if that parent is the content
    // itself.
    EXPECT_EQ(c->parentWidget(), w.content()) << r.name;
    EXPECT_EQ(c->geometry(), r.rect) << r.name;
    EXPECT_TRUE(c->isEnabled()) << r.name;
    if (!r.text)
      continue;
    // Check boxes and push buttons both derive from QAbstractButton, so one cast reads the
    // captions of both.
    if (auto *b = qobject_cast<QAbstractButton *>(c)) {
      EXPECT_EQ(b->text(), QString::fromUtf8(r.text)) << r.name;
    } else if (auto *l = qobject_cast<QLabel *>(c)) {
      EXPECT_EQ(l->text(), QString::fromUtf8(r.text)) << r.name;
    }
  }
  // alignment() holds horizontal and vertical flags together; the mask drops the vertical ones
  // before the comparison.
  EXPECT_EQ(w.LabelDelaiAvCapt->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(w.StTextPathDossBtn->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_TRUE(w.StTextCaptDossPath->wordWrap());
  // Three lines of path fit in the label, in a text a little smaller than the others.
  EXPECT_LE(QFontMetrics(w.StTextCaptDossPath->font()).lineSpacing() * 3, 52);
  EXPECT_LT(w.StTextCaptDossPath->font().pointSizeF(), w.CheckBoxCaptSon->font().pointSizeF());
  // With plain text, a folder name that holds something like a tag is shown letter for letter
  // instead of being read as rich text.
  EXPECT_EQ(w.StTextCaptDossPath->textFormat(), Qt::PlainText);
  EXPECT_EQ(w.Separator1->frameShape(), QFrame::HLine);

  // Blocking labels: element 0 placed, element 1 made as it opened, no more.
  ASSERT_EQ(w.LabBlockUI.size(), 2);
  // Two labels take the indexes 0 and 1, so 2 is the first index past the end, which gives null.
  EXPECT_EQ(w.LabBlockUIAt(2), nullptr);
  for (QLabel *l : w.LabBlockUI) {
    EXPECT_EQ(l->geometry(), QRect(0, 0, 16, 16));
    EXPECT_TRUE(l->isHidden());
    EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  }
  EXPECT_EQ(w.LabBlockUI[1]->objectName(), "LabBlockUI1");
  EXPECT_EQ(fake.dialogs.shown.size(), 0); // no error box while it opened
}

TEST(WinPrefLayout, SettingsBeforeThePreferencesAreRead) {
  FakePlatform fake;
  WinPref &w = freshWindow();
  // The layout's values, as the rest of the program reads them.
  EXPECT_TRUE(w.CheckBoxCaptSon->isChecked());
  EXPECT_FALSE(w.CheckBoxCaptPasOmbre->isChecked());
  EXPECT_FALSE(w.CheckBoxCaptCurseur->isChecked());
  EXPECT_FALSE(w.CheckBoxAutoUpdt->isChecked());
  EXPECT_TRUE(w.CheckBoxAffApEnreg->isChecked());
  EXPECT_FALSE(w.CheckBoxUneFenetr->isChecked());
  // The rows run downwards from 8, so the seconds are 8 minus the row: row 5 is "3" and row 6 is
  // "2". The tests of the settings below count on this order.
  const QStringList delays{"8", "7", "6", "5", "4", "3", "2", "1"};
  ASSERT_EQ(w.PopMenuDelaiAvCapt->count(), 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(w.PopMenuDelaiAvCapt->itemText(i), delays[i]);
  ASSERT_EQ(w.PopMenuFenetr->count(), 4);
  EXPECT_EQ(w.PopMenuFenetr->count(), WinPref::kStartWindowRows); // the rows the preferences reader takes
  EXPECT_EQ(w.PopMenuFenetr->itemText(0), "Dernière utilisée");
  EXPECT_EQ(w.PopMenuFenetr->itemText(1), "ZuzuvAdazid");
  EXPECT_EQ(w.PopMenuFenetr->itemText(2), "RuzovizErazi");
  EXPECT_EQ(w.PopMenuFenetr->itemText(3), "ZavevodIzuv");
  EXPECT_EQ(w.SliderVol->minimum(), 0);
  EXPECT_EQ(w.SliderVol->maximum(), 100);
  EXPECT_EQ(w.SliderVol->singleStep(), 1);
  // This step is what Page Up adds to the volume in the slider's key test below.
  EXPECT_EQ(w.SliderVol->pageStep(), 20);
  EXPECT_FALSE(w.DpRabaissDisclosTriang);
  // The only help tag is the slider's.
  for (QWidget *c : w.content()->findChildren<QWidget *>())
    EXPECT_EQ(c->toolTip(), c == w.SliderVol ? "80" : "") << c->objectName().toStdString();
}

// Makes a picture for a person to look at; the test itself only asks that the grab is not null.
// The long path fills the label, to show how it wraps. The picture is written to disk only when
// QV_GRAB_DIR is set.
TEST(WinPrefLayout, LooksRight) {
  WinPref &w = WinPref::get();
  w.StTextCaptDossPath->setText("/\\home\\me\\Images\\Captures d’écran très longues\\sous-dossier\\encore un autre "
                                "sous-dossier\\et un dernier dossier au nom assez long\\");
  const QImage shot = w.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  if (!qEnvironmentVariableIsEmpty("QV_GRAB_DIR"))
    shot.save(QDir(qEnvironmentVariable("QV_GRAB_DIR")).filePath("winpref.png"));
}

TEST(WinPrefBehaviour, SliderHelpTagFollowsItsValue) {
  FakePlatform fake;
  FlagsGuard flags;
  WinPref &w = WinPref::get();
  App &app = App::get();
  // While AinitProg is false, a new slider value counts as the program's own and leaves the volume
  // alone.
  Fncts::AinitProg = false;
  Fncts::AffHelpTag = false;
  app.DefVolSon(80, true);
  w.SliderVol->setValue(35); // the program's own change: help tag only
  EXPECT_EQ(w.SliderVol->toolTip(), "35");
  // An argument of -1 with false reads the volume without setting it. It is still the 80 set
  // above, although the slider stands at 35.
  EXPECT_EQ(app.DefVolSon(-1, false), 80);

  Fncts::AinitProg = true; // a user's change: the volume is applied too
  w.SliderVol->setFocus();
  // The right arrow adds the single step of 1, from 35 to 36.
  QTest::keyClick(w.SliderVol, Qt::Key_Right);
  EXPECT_EQ(w.SliderVol->value(), 36);
  EXPECT_EQ(w.SliderVol->toolTip(), "36"); // even with help tags off
  EXPECT_EQ(app.DefVolSon(-1, false), 36);
  // Page Up adds the page step of 20, from 36 to 56.
  QTest::keyClick(w.SliderVol, Qt::Key_PageUp);
  EXPECT_EQ(w.SliderVol->toolTip(), "56");
  EXPECT_EQ(app.DefVolSon(-1, false), 56);
}

TEST(WinPrefBehaviour, FolderButtonGoesThroughTheFolderDialog) {
  FakePlatform fake;
  FlagsGuard flags;
  // A disabled button ignores a mouse click, so the interface is freed before the button is used.
  InterfaceFree interfaceFree;
  App &app = App::get();
  WinPref &w = WinPref::get();
  QTemporaryDir dir;
  // The space and the accent in the name check that the path comes through the dialog, App and the
  // label unchanged.
  const QString chosen = QDir(dir.path()).filePath("Captures été");
  ASSERT_TRUE(QDir().mkpath(chosen));
  app.DossImg = dir.path();
  w.StTextCaptDossPath->setText("before");

  fake.dialogs.fileAnswers.enqueue(std::nullopt); // cancelled: nothing changes
  QTest::mouseClick(w.PushButt_ChoiDossCapt, Qt::LeftButton);
  ASSERT_EQ(fake.dialogs.count(FakeDialogs::Kind::Folder), 1);
  EXPECT_EQ(fake.dialogs.shown[0].file.title, "Choisir un dossier :");
  // Compared as QDir objects, so that a slash at the end of one path makes no difference.
  EXPECT_EQ(QDir(fake.dialogs.shown[0].file.startFolder), QDir(dir.path()));
  EXPECT_EQ(app.DossImg, dir.path());
  EXPECT_EQ(w.StTextCaptDossPath->text(), "before");

  fake.dialogs.fileAnswers.enqueue(chosen);
  QTest::mouseClick(w.PushButt_ChoiDossCapt, Qt::LeftButton);
  EXPECT_EQ(QDir(app.DossImg), QDir(chosen));
  // App keeps the folder's path, while the label shows the form AbsPath_f makes of it, which ends
  // with a backslash.
  EXPECT_EQ(w.StTextCaptDossPath->text(), Fncts::AbsPath_f(chosen, true));
  EXPECT_TRUE(w.StTextCaptDossPath->text().endsWith("\\"));
  EXPECT_TRUE(w.StTextCaptDossPath->text().contains("Captures été"));
}

namespace {

// The settings' controls and the settings they show.
struct BoxRow {
  // The box and the getter are pointers to members, not to one window's objects, so the same table
  // serves whichever window and settings a test applies it to. The name is used only in failure
  // messages.
  const char *name;
  QCheckBox *WinPref::*box;
  bool (prefs::Settings::*get)() const;
};
const BoxRow kBoxes[] = {
    {"CheckBoxAutoUpdt", &WinPref::CheckBoxAutoUpdt, &prefs::Settings::autoCheckUpdate},
    {"CheckBoxUneFenetr", &WinPref::CheckBoxUneFenetr, &prefs::Settings::oneMainWindow},
    {"CheckBoxAffApEnreg", &WinPref::CheckBoxAffApEnreg, &prefs::Settings::revealAfterSave},
    {"CheckBoxCaptSon", &WinPref::CheckBoxCaptSon, &prefs::Settings::captureSound},
    {"CheckBoxCaptPasOmbre", &WinPref::CheckBoxCaptPasOmbre, &prefs::Settings::captureWithoutShadow},
    {"CheckBoxCaptCurseur", &WinPref::CheckBoxCaptCurseur, &prefs::Settings::capturePointer},
};

} // namespace

TEST(WinPrefSettings, EachControlGivesItsSettingTheUsersChangeAtOnce) {
  FakePlatform fake;
  FlagsGuard flags;
  // The window is made before InterfaceFree, whose callback then finds it and enables its
  // controls.
  WinPref &w = freshWindow();
  InterfaceFree interfaceFree;
  Fncts::AinitProg = false; // during start-up as after it
  // A reference, not a copy, so that the getters below see each change as the controls make it.
  const prefs::Settings &s = App::get().settings();
  for (const BoxRow &b : kBoxes) {
    QCheckBox *box = w.*b.box;
    const bool before = (s.*b.get)();
    ASSERT_EQ(box->isChecked(), before) << b.name;
    // The click is aimed at the left end, where the box draws its mark, half way down its 20
    // pixels. The default point is the widget's centre, which may lie to the right of a short
    // caption.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_EQ(box->isChecked(), !before) << b.name;
    EXPECT_EQ((s.*b.get)(), !before) << b.name;
  }
  w.PopMenuDelaiAvCapt->setFocus();
  QTest::keyClick(w.PopMenuDelaiAvCapt, Qt::Key_Down); // "3" to "2"
  EXPECT_EQ(w.PopMenuDelaiAvCapt->currentText(), "2");
  // The setting is kept as a row, and the seconds follow from it: one row down from the default 5
  // gives row 6, and 8 minus 6 is 2.
  EXPECT_EQ(s.captureDelayRow(), 6);
  EXPECT_EQ(s.captureDelaySeconds(), 2);
  w.PopMenuFenetr->setFocus();
  QTest::keyClick(w.PopMenuFenetr, Qt::Key_End); // the gallery window
  EXPECT_EQ(w.PopMenuFenetr->currentIndex(), 3);
  EXPECT_EQ(s.startWindowRow(), 3);
  // App outlives this test and keeps its settings, so the defaults are put back for the next one.
  App::get().settings() = prefs::Settings();
}

TEST(WinPrefSettings, TheWindowShowsTheSettingsAsItOpensAndWhenAsked) {
  FakePlatform fake;
  FlagsGuard flags;
  freshWindow();
  // Each value set here differs from its default, so a control the window forgot to fill would
  // show the wrong state.
  prefs::Settings other;
  other.setAutoCheckUpdate(true);
  other.setOneMainWindow(true);
  other.setRevealAfterSave(false);
  other.setCaptureSound(false);
  other.setCaptureWithoutShadow(true);
  other.setCapturePointer(true);
  other.setStartWindowRow(2);
  other.setCaptureDelayRow(0);
  App::get().settings() = other;
  // The window is deleted after the settings are changed, so the next one has to take them up
  // while it is built, with no call to ShowSettings().
  delete WinPref::existing();
  WinPref &w = WinPref::get();
  for (const BoxRow &b : kBoxes)
    EXPECT_EQ((w.*b.box)->isChecked(), (other.*b.get)()) << b.name;
  EXPECT_EQ(w.PopMenuFenetr->currentIndex(), 2);
  EXPECT_EQ(w.PopMenuDelaiAvCapt->currentText(), "8");
  // Filling a control can send the same signal as a user's change, so the whole set is compared to
  // catch a value written back.
  EXPECT_EQ(App::get().settings(), other); // showing them changed none

  App::get().settings() = prefs::Settings();
  w.ShowSettings();
  for (const BoxRow &b : kBoxes)
    EXPECT_EQ((w.*b.box)->isChecked(), (prefs::Settings().*b.get)()) << b.name;
  EXPECT_EQ(w.PopMenuFenetr->currentIndex(), 0);
  // The default row is 5, and 8 minus 5 gives "3".
  EXPECT_EQ(w.PopMenuDelaiAvCapt->currentText(), "3");
  EXPECT_EQ(App::get().settings(), prefs::Settings());
}
