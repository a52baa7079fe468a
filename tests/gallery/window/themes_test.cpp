// The theme pop-up of the gallery window: its rows with saved models, the
// defaults a theme sets, and the model commands, driven through the pop-up
// as the user chooses rows.

#include "app/App.h"
#include "gallery/models/ModelFolder.h"
#include "gallery/window/WinGalr.h"
#include "text/Localisation.h"
#include "util/Fncts.h"

#include "GalleryFixtures.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using Answer = platform::MessageAnswer;

// The commands follow the models, so the tests reach them from the end: last() is the refresh row,
// last() - 1 deletes, last() - 2 copies and last() - 3 opens, however many models are listed.
class Themes : public ThemesOn<WindowFixture> {};

// The width of 5 is deliberately too small: the load test expects 10 in the field and the value
// read in the report, while the height of 77 passes unchanged.
const QByteArray kIndex = "{Vlmr-Kit:GalType}=ListH\n{Vlmr-Kit:DefThumbWidth}=5\n{Vlmr-Kit:DefThumbHeight}=77\n"
                          "{Vlmr-Kit:DefThumbDpi@}=@1x\n{Vlmr-Kit:DefFormThumbName}=Number1,2,3\n"
                          "{Vlmr-Kit:DefCdrVariabl}=Yes\n{Vlmr-Kit:RowBegin}\n{Vlmr-Kit:ColumnBegin}\nc\n"
                          "{Vlmr-Kit:ColumnEnd}\n{Vlmr-Kit:RowEnd}\n";
// Only the height is out of range here: 4500 comes back as 4000 and is reported, and the width of
// 900 is not.
const QByteArray kMedia = "{Vlmr-Kit:DefPictWidth}=900\n{Vlmr-Kit:DefPictHeight}=4500\n{Vlmr-Kit:DefPictDpi@}=@3x\n"
                          "{Vlmr-Kit:DefFormPictName}=FileNameAsIs\n{Vlmr-Kit:DefFormFichName}=FileNameAsIs\n";

TEST_F(Themes, RowsListTheModelsSortedThenTheCommands) {
  // The dotted name must stay out of the pop-up. The other two show that case is ignored in
  // sorting, as "Z" comes before "a" by character code.
  for (const char *n : {"Zèbre", "alpha", ".cachée"})
    QDir().mkpath(QDir(models).filePath(n));
  // The result is the row of the theme asked for: three built-in layouts fill rows 0 to 2, so
  // "alpha" is row 3.
  EXPECT_EQ(rebuild("alpha"), 3);
  EXPECT_EQ(rows(), (QStringList{":Gallery Template GridG:", ":Gallery Template ListV:", ":Gallery Template ListH:",
                                 "alpha", "Zèbre", ":: Ouvrir dans le Finder", ":: Copier le modèle de galerie",
                                 ":: Supprimer le modèle de galerie", ":: Rafraîchir"}));
  Fncts::AinitProg = false;
  // A command is no theme, so asking for one falls back to row 0; a model is found whatever its
  // case, here at row 4.
  EXPECT_EQ(g->CreerPopMtheme(":: Rafraîchir"), 0);
  EXPECT_EQ(g->CreerPopMtheme("zèbre"), 4);
  EXPECT_EQ(g->CreerPopMtheme("zèbre"), 4) << "twice, the same";
}

// With AinitProg false a change of row counts as the program's own: the theme, the type and the
// column count stay those loaded for row 0.
TEST_F(Themes, AChangeMadeByTheProgramLoadsNothing) {
  choose(0);
  Fncts::AinitProg = false;
  choose(2);
  EXPECT_EQ(g->DerTheme, ":Gallery Template GridG:");
  EXPECT_EQ(g->TxtGtypGal(), "GridG");
  EXPECT_EQ(g->TxtFieldGrC->text(), "5");
}

TEST_F(Themes, AModelIsLoadedWithItsCorrectedDefaultsAndOneReport) {
  makeModel("Voyage", kIndex, kMedia);
  rebuild(":Gallery Template GridG:");
  chooseText("Voyage");
  EXPECT_EQ(g->DerTheme, "Voyage");
  EXPECT_EQ(g->TxtGtypGal(), "ListH");
  EXPECT_EQ(g->TxtFieldThbW->text(), "10");
  EXPECT_EQ(g->TxtFieldThbH->text(), "77");
  EXPECT_EQ(g->TxtFieldPctH->text(), "4000");
  EXPECT_EQ(g->PopMenuDpiPct->currentIndex(), 2);
  EXPECT_EQ(g->PopMenuFmNomThb->currentIndex(), 2);
  EXPECT_TRUE(g->CheckBoxCdrVariabl->isChecked());
  // Two values were corrected, yet a single box names both, each with the value read from the file
  // and not the one put in its place.
  ASSERT_EQ(fake.dialogs.texts().size(), 1);
  EXPECT_EQ(fake.dialogs.texts().at(0),
            Localisation::Txt_ErreurGal() + "\n \n{Vlmr-Kit:DefThumbWidth}=5, {Vlmr-Kit:DefPictHeight}=4500");
  EXPECT_GE(fake.sounds.beeps.load(), 1);
}

TEST_F(Themes, AModelRemovedOutsideIsMarkedAndTheParametersStay) {
  makeModel("Voyage", kIndex, kMedia);
  rebuild(":Gallery Template GridG:");
  choose(0);
  // The folder goes after the pop-up was filled, so its row is still there to be chosen.
  QDir(QDir(models).filePath("Voyage")).removeRecursively();
  chooseText("Voyage");
  // The type and the start text both become "#", the mark of a theme that cannot be used, while
  // DerTheme still takes the chosen name.
  EXPECT_EQ(g->TxtGtypGal(), "#");
  EXPECT_FALSE(g->ThemeGal.usable());
  EXPECT_EQ(g->ThemeGal.TxtGdeb, "#");
  EXPECT_EQ(g->TxtFieldGrC->text(), "5") << "parameters unchanged";
  EXPECT_EQ(g->DerTheme, "Voyage");
  ASSERT_EQ(fake.dialogs.texts().size(), 1);
  EXPECT_TRUE(fake.dialogs.texts().at(0).contains("“Voyage” n'existe pas"));
  // Copying a theme that failed to load is refused, nothing is written.
  choose(last() - 2);
  EXPECT_EQ(fake.dialogs.texts().value(1), Localisation::Txt_FichModNonValid());
  EXPECT_EQ(QDir(models).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
  EXPECT_EQ(g->PopMenuTheme->currentText(), "Voyage") << "the theme's row selected again";
}

TEST_F(Themes, CopyOfABuiltInBecomesTheThemeInUse) {
  choose(1);
  choose(last() - 2);
  // The copy's folder drops the colons around the built-in's name, and with them the row is an
  // ordinary model.
  const QString made = QDir(models).filePath("Gallery Template ListV");
  EXPECT_TRUE(QFileInfo::exists(made + "/index.html"));
  EXPECT_TRUE(QFileInfo::exists(made + "/ImgDwn.png"));
  EXPECT_FALSE(QFileInfo::exists(made + "/ImgGal.png"));
  EXPECT_EQ(g->DerTheme, "Gallery Template ListV");
  EXPECT_EQ(g->PopMenuTheme->currentText(), "Gallery Template ListV");
  EXPECT_EQ(g->TxtGtypGal(), "ListV");
  EXPECT_EQ(fake.opener.opened, QStringList{QDir::toNativeSeparators(made)});
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().join("|").toStdString();
  // The name is now taken, so a second copy of the same layout goes to a folder with " 1" added
  // instead of overwriting the first.
  choose(1);
  choose(last() - 2);
  EXPECT_TRUE(QFileInfo::exists(QDir(models).filePath("Gallery Template ListV 1") + "/media.html"));
}

TEST_F(Themes, BuiltInLayoutsAreNeitherOpenedNorDeleted) {
  choose(2);
  choose(last() - 1);
  EXPECT_EQ(fake.dialogs.texts(), QStringList{Localisation::Txt_ErrOuvGal_B()});
  // After a refused command the pop-up goes back to the layout's row, so a command never stays
  // shown as the theme.
  EXPECT_EQ(g->PopMenuTheme->currentIndex(), 2);
  choose(last() - 3);
  EXPECT_TRUE(fake.dialogs.texts().value(1).endsWith(" " + Localisation::Txt_ErrOuvGal_B()));
  EXPECT_EQ(g->PopMenuTheme->currentIndex(), 2);
  EXPECT_TRUE(fake.opener.opened.isEmpty());
}

TEST_F(Themes, OpenDeleteCancelledAndConfirmed) {
  makeModel("Voyage", kIndex, kMedia);
  rebuild("Voyage");
  chooseText("Voyage");
  // Loading this model has already shown the box about corrected values; it is dropped before the
  // commands are tried.
  fake.dialogs.shown.clear();
  choose(last() - 3);
  EXPECT_EQ(fake.opener.opened, QStringList{QDir::toNativeSeparators(QDir(models).filePath("Voyage"))});
  EXPECT_EQ(g->PopMenuTheme->currentText(), "Voyage");

  fake.dialogs.messageAnswers.enqueue(Answer::Cancel);
  choose(last() - 1);
  EXPECT_TRUE(QFileInfo::exists(QDir(models).filePath("Voyage")));
  EXPECT_EQ(g->PopMenuTheme->currentText(), "Voyage");

  fake.dialogs.messageAnswers.enqueue(Answer::Action);
  choose(last() - 1);
  EXPECT_FALSE(QFileInfo::exists(QDir(models).filePath("Voyage")));
  EXPECT_TRUE(fake.sounds.played.contains("Whit.wav"));
  // Three layouts and four commands are left, and the first layout is loaded in place of the
  // deleted model.
  EXPECT_EQ(g->PopMenuTheme->count(), 7);
  EXPECT_EQ(g->PopMenuTheme->currentIndex(), 0);
  EXPECT_EQ(g->DerTheme, ":Gallery Template GridG:");
  EXPECT_EQ(g->TxtGtypGal(), "GridG");
}

TEST_F(Themes, RefreshListsNewModelsAndLoadsTheThemeAgain) {
  choose(0);
  // An edit by hand, so that the 5 expected at the end can only come from loading the theme again.
  g->TxtFieldGrC->setText("9");
  makeModel("Neuf", kIndex, kMedia);
  choose(last());
  EXPECT_TRUE(rows().contains("Neuf"));
  EXPECT_EQ(g->PopMenuTheme->currentIndex(), 0);
  EXPECT_EQ(g->TxtFieldGrC->text(), "5") << "the defaults put back";
}

} // namespace
