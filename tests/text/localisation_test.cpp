/*
 * Checks the French texts of the interface for what their users rely on: exact bytes, the markers
 * that callers fill in, the kind of line break, and the Alt sign as each system should show it.
 * Most checks walk the one table Localisation::allTexts(), which pairs a name with a function, so
 * a new text is covered as soon as it is listed there; the total and the lists of expected names
 * are kept by hand. A text is read by calling its function each time, because the result can
 * depend on the system that platform::ScopedOs sets for the length of its scope. Expected values
 * that hold the Alt sign are therefore compared under a chosen system, not under the one the test
 * runs on.
 */
#include "BuildSettings.h"
#include "platform/Os.h"
#include "text/Localisation.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Marks a place where a caller puts a value. It is two characters but three bytes in UTF-8, hence
// fromUtf8 here and searches on QString rather than on bytes.
const QString kInsertion = QString::fromUtf8("¿%");

// Looks a text up by content of the name, not by pointer, and returns the first match, which is
// enough as long as names are unique. An unknown name is reported with ADD_FAILURE, since the
// fatal FAIL() cannot be used in a function that returns a value; the caller then goes on with a
// null string.
QString textOf(const char *name) {
  for (const Localisation::NamedText &t : Localisation::allTexts())
    if (qstrcmp(t.name, name) == 0)
      return t.text();
  ADD_FAILURE() << "no text named " << name;
  return {};
}

} // namespace

TEST(Localisation, ListsEveryTextOnceUnderItsOwnName) {
  const auto &texts = Localisation::allTexts();
  // Update this total whenever a text is added or removed. It catches a row dropped from the
  // table, which the loop below could not notice.
  EXPECT_EQ(texts.size(), 190u);
  // Three sets for three kinds of slip: a name used twice, one function listed under two names,
  // and two functions that return the same text. Names are held as QByteArray so that they compare
  // by content.
  QSet<QByteArray> names;
  QSet<QString> values;
  QSet<QString (*)()> functions;
  for (const Localisation::NamedText &t : texts) {
    // Fatal, unlike the checks after them: a null function would be called a few lines down, and a
    // null name could not be printed or looked up.
    ASSERT_NE(t.name, nullptr);
    ASSERT_NE(t.text, nullptr) << t.name;
    EXPECT_FALSE(names.contains(t.name)) << "twice: " << t.name;
    names.insert(t.name);
    EXPECT_FALSE(functions.contains(t.text)) << "shared function: " << t.name;
    functions.insert(t.text);
    const QString value = t.text();
    EXPECT_FALSE(value.isEmpty()) << t.name;
    // No two constants say the same thing; a copy-paste slip would.
    EXPECT_FALSE(values.contains(value)) << "same text as another constant: " << t.name;
    values.insert(value);
  }
  // A few entries looked up by name give the function of that name.
  EXPECT_EQ(textOf("Btn_Ok"), Localisation::Btn_Ok());
  EXPECT_EQ(textOf("Txt_Attente"), Localisation::Txt_Attente());
  EXPECT_EQ(textOf("Infos_StTextCopRight"), Localisation::Infos_StTextCopRight());
}

TEST(Localisation, TextsReadAsQuoted) {
  // As written, on the desktops where Alt is Alt alone.
  platform::ScopedOs windows(platform::Os::Windows);
  struct Case {
    const char *name;
    const char *utf8;
  };
  // A selection, not the whole table: mainly texts with accents, typographic signs, tabs or line
  // breaks, which are easily lost in an edit. Both the curly and the straight apostrophe occur
  // ("l’image", "l'album") and each is compared as it stands, so do not even them out here alone.
  const Case cases[] = {
      {"Btn_Annuler", "Annuler"},
      {"Btn_AppFront_HT", "Affiche ou masque le voile\n⇧ - clic pour inverser voile plein écran ou fenêtre\n⌥ - clic "
                          "pour remettre le voile au 1er plan"},
      {"Btn_CentrImg_HT", "Centrer l’image\n⌥ clic pour centrer CadreCrop"},
      {"Btn_ChoisirDoss", "Choisir dossier…"},
      {"Btn_DejDon", "J'ai déjà donné !"},
      {"Btn_Del_HT", "Supprimer les éléments sélectionnés de la liste\n(⌘ et ⌥ clic pour vérifier la liste afin de "
                     "supprimer les lignes ne correspondant à aucun fichier, puis donne le compte)"},
      {"Btn_EchDef_HT", "Échelle 100%"},
      {"Btn_FaireDon", "Faire un don…"},
      {"Btn_GenerGal_HT",
       "Génére une galerie à partir des images listées\n(⌥ clic pour ouvrir la dernière galerie générée dans votre "
       "navigateur ou ⇧ clic pour afficher le dossier de la galerie dans le Finder, la galerie ne sera pas générée)"},
      {"Btn_ImgFond_HT", "Sélectionne une image de fond\r⇧ - clic pour la supprimer"},
      {"Btn_LireAbout", "Lire À propos"},
      {"Btn_Ok", "Ok"},
      {"Btn_PressPapList_HT", "Copier les chemins des éléments sélectionnés (tous si aucun) de la liste dans le "
                              "presse-papiers (+ ⌥ pour ShellPath Terminal, + ⇧ pour ShellPath Finder, + ⌃ pour "
                              "UrlPath)\n(⌘ et ⌥ clic pour remettre les largeurs de colonnes par défaut)"},
      {"Btn_Refresh", "Rafraîchir"},
      {"Btn_RotatImg_HT", "Pivoter l’image"},
      {"Btn_SaveFich_HT", "Presser ⇧ ou ⌃ pour choisir un dossier de destination"},
      {"Btn_SelCoul_HT", "Sélectionner couleur du rectangle\n(⌥ clic pour afficher code couleur ou ⇧ clic pour "
                         "remettre couleur par défaut)"},
      {"Btn_SymAxeVH_HT", "Retourner l’image"},
      {"ChBoxCaptPasOmbre", "Ne pas capturer l’Ombre de la Fenêtre"},
      {"ChBoxLcLoupe_HT",
       "Maintenir appuyée la touche ⌘ lors du clic pour choisir une autre application (le voile doit être affiché)"},
      {"Infos_StTextCopRight", ". Tous droits réservés."},
      {"Infos_StTextVersion", "\n(⌥ clic pour copier dans le presse-papiers)"},
      {"Infos_Text_Don",
       "Un don serait apprécié afin de m'aider à continuer le développement de ce programme, car cela a un coût. Outre "
       "le temps passé, je dois payer mes licences.\r \rIl suffit de cliquer le bouton PayPal ci-dessous, même si vous "
       "ne faites pas de don, pour ne plus voir apparaître cette fenêtre.\r \rMerci beaucoup."},
      {"ListBoxFimgTitre", "No\tNom\tExt\tModifié\tCréé\tChemin\t6"},
      {"Menu_AppleApropos", "À propos de Quorvane"},
      {"Menu_AppleVMaJ", "Vérifier les mises à jour…"},
      {"Menu_CaptChoiFich", "Choisir Fichier…"},
      {"Menu_CaptEnreg", "Enregistrer…"},
      {"Menu_CaptEnregSs", "Enregistrer sous…"},
      {"Menu_CaptTtEcr", "Écran"},
      {"Menu_CoordChLoupe", "Choisir une application…"},
      {"Menu_Edit", "Édition"},
      {"Menu_FichierAddAlb", "Ajouter Album…"},
      {"Menu_FichierAddDoss", "Ajouter Dossier…"},
      {"Menu_FichierAddFich", "Ajouter Fichier…"},
      {"Menu_FichierLtxtAbs", "Enregistrer Liste AbsPath…"},
      {"Menu_FichierLtxtNat", "Enregistrer Liste ShellPath F…"},
      {"Menu_FichierLtxtShl", "Enregistrer Liste ShellPath T…"},
      {"Menu_FichierLtxtUrl", "Enregistrer Liste UrlPath…"},
      {"Menu_FichierSauvAlb", "Enregistrer Album…"},
      {"Menu_Preferences", "Préférences…"},
      {"PopupMenuDate", "Date de modification\nDate de création"},
      {"PopupMenuFormNom",
       "Nom du fichier (tel quel)\nNom du fichier minuscule\nNuméro (1, 2, 3, …)\nNuméro (001, 002, 003, …)"},
      {"StText_Pict", "Images largeur × hauteur :"},
      {"StText_Thumb", "Miniatures largeur × hauteur :"},
      {"TitreWinCapt", "RuzovizErazi"},
      {"TitreWinGalr", "ZavevodIzuv"},
      {"TitreWinMain", "ZuzuvAdazid"},
      {"Txt_AideNonDispo", "L'aide n'est pas disponible pour ¿%.\nVeuillez lire “¿%”.\n \nCette version a été compilée "
                           "pour ¿% avec ¿% le ¿%."},
      {"Txt_AlbPasAjoutes", "Certains fichiers de l'album “¿%” n'ont pas été ajoutés car soit ils n'étaient pas "
                            "valides soit leurs noms (purgés) existaient déjà."},
      {"Txt_AlbVide", "L'album “¿%” est vide."},
      {"Txt_Attente", "…"},
      {"Txt_CodeCoul", "Code couleur : "},
      {"Txt_DossDoitVide",
       "Le dossier “¿%” ainsi que ses sous-dossiers (si présents) doivent être vides. Il est possible que des éléments "
       "invisibles non conventionnels soient présents et perturbent le processus."},
      {"Txt_DossImgPb", "Le dossier de destination choisi pour les captures n’est pas accessible, le dossier par "
                        "défaut “Desktop” a été sélectionné."},
      {"Txt_DossPasAjoutes", "Certains fichiers du dossier “¿%” n'ont pas été ajoutés car soit ils n'étaient pas "
                             "valides soit leurs noms (purgés) existaient déjà."},
      {"Txt_DossVide", "Le dossier “¿%” ne contient aucune image."},
      {"Txt_ErrCopiGal", "Il y a eu un problème lors de la copie de la galerie. Si un dossier (un modèle de galerie) "
                         "avec le nom “¿%” existe, renommez-le avant de recommencer l'opération."},
      {"Txt_ErrGal_ExistePas", "Le dossier modèle de galerie “¿%” n'existe pas."},
      {"Txt_ErrOuvGal_A", "Il y a eu un problème lors de l'ouverture du dossier modèle de galerie “¿%”."},
      {"Txt_ErrSuppGal", "Il y a eu un problème lors de la suppression de la galerie. Le dossier (modèle de galerie) "
                         "avec le nom “¿%” est sans doute verrouillé."},
      {"Txt_FichPlusLocalis",
       "Le fichier dont le chemin est ci-dessous n'est plus localisable.\nSi vous choisissez de sélectionner son "
       "nouvel emplacement il est préférable d'enregistrer à nouveau l'album (la liste)."},
      {"Txt_ImgNonSauv", "L’image capturée n’a pas été sauvegardée."},
      {"Txt_ListePleine", "Et/ou ils n'ont pas été ajoutées car la liste est pleine (limitée à ¿% éléments)."},
      {"Txt_NbLgSuppRest", "¿% lignes ont été supprimées, il en reste ¿%."},
      {"Txt_NomExisteRempl", "Un fichier nommé “¿%” existe déjà, souhaitez-vous le remplacer ?"},
      {"Txt_OubliAppLoupe", "Cliquez “Oublier” pour ne plus mémoriser l'application loupe."},
      {"Txt_PasPuCreerCopier", "Il y a eu un problème de la création du dossier galerie ou de ses sous-dossiers. Ou "
                               "des éléments n'ont pas pu être copiés dans le dossier d'annexes."},
      {"Txt_PgWebLoupe",
       "Vous n'avez sélectionné aucune application “Loupe”, rendez-vous sur ma page web pour en télécharger une."},
      {"Txt_SurEffModGal", "Êtes-vous sûr de vouloir supprimer ce modèle de galerie “¿%” ?"},
      {"Txt_TsSerontEff",
       "Attention, tous les éléments qui ne font pas partie de la galerie seront supprimés du dossier “¿%”."},
      {"Txt_Ver_MaJ_impo", "Impossible de vérifier les mises à jour pour le moment, veuillez vérifier votre connexion "
                           "internet ou réessayer plus tard."},
  };
  for (const Case &c : cases) {
    // Going through the name also checks that the table's row leads to the right function.
    const QString actual = textOf(c.name);
    EXPECT_EQ(actual, QString::fromUtf8(c.utf8)) << c.name;
    // The bytes are compared as well because fromUtf8 replaces malformed input with U+FFFD: two
    // badly encoded literals could look equal as QString, but the bytes of the expected one would
    // still differ.
    EXPECT_EQ(actual.toUtf8(), QByteArray(c.utf8)) << c.name;
  }
}

TEST(Localisation, InsertionPointsAreWhereTheCallersFillThem) {
  // Every text not named here has none.
  const std::map<std::string, int> expected = {
      {"Txt_AideNonDispo", 5},     {"Txt_NbLgSuppRest", 2},   {"Txt_NomExisteRempl", 1}, {"Txt_AlbPasAjoutes", 1},
      {"Txt_AlbVide", 1},          {"Txt_DossPasAjoutes", 1}, {"Txt_DossVide", 1},       {"Txt_ErrCopiGal", 1},
      {"Txt_ErrGal_ExistePas", 1}, {"Txt_ErrOuvGal_A", 1},    {"Txt_ErrSuppGal", 1},     {"Txt_ListePleine", 1},
      {"Txt_SurEffModGal", 1},     {"Txt_DossDoitVide", 1},   {"Txt_TsSerontEff", 1},    {"Txt_DossCaptNonInscr", 1},
      {"Txt_DossSauvNonInscr", 2}, {"Txt_ImgIllisible", 1},   {"Txt_ImgTropGrande", 1},
  };
  // Runs over the whole table, so a text that gains a marker fails here until it is entered in the
  // map with its count.
  for (const Localisation::NamedText &t : Localisation::allTexts()) {
    const auto it = expected.find(t.name);
    // A name absent from the map means zero markers, not an unchecked text.
    const int want = it == expected.end() ? 0 : it->second;
    const QString text = t.text();
    // This count and the one of "¿" alone must agree. In "¿% lignes ont été supprimées, il en
    // reste ¿%." both are 2; if the second "%" were lost, the marker would count 1 and the sign
    // still 2.
    EXPECT_EQ(text.count(kInsertion), want) << t.name;
    // A lone "¿" or "%" next to an insertion point would be cut wrongly.
    EXPECT_EQ(text.count(QChar(0x00BF)), want) << t.name;
  }
  // The help message's pieces around its five points: the fourth piece is the
  // separator handed to the build description.
  const QStringList pieces = Localisation::Txt_AideNonDispo().split(kInsertion);
  // Five markers cut the text into six pieces, and a marker at either end would give an empty
  // piece. Fatal, because the pieces are indexed below. Piece 3 lies between the fourth and fifth
  // values counted from one as third and fourth: "pour ¿% avec ¿% le ¿%." gives " avec ", then "
  // le ", then the final ".".
  ASSERT_EQ(pieces.size(), 6);
  EXPECT_EQ(pieces[3], QStringLiteral(" avec "));
  EXPECT_EQ(pieces[5], QStringLiteral("."));
}

TEST(Localisation, LineBreaksAreLineFeedsExceptWhereCarriageReturnsAreWanted) {
  for (const Localisation::NamedText &t : Localisation::allTexts()) {
    const QString text = t.text();
    // Checked apart from the next test, which would accept a carriage return followed by a line
    // feed in the two texts that may hold one.
    EXPECT_FALSE(text.contains(QStringLiteral("\r\n"))) << t.name;
    const bool wantsCr = qstrcmp(t.name, "Btn_ImgFond_HT") == 0 || qstrcmp(t.name, "Infos_Text_Don") == 0;
    // An equality, so it works both ways: the two named texts must contain a carriage return and
    // the others must not.
    EXPECT_EQ(text.contains(QChar('\r')), wantsCr) << t.name;
    EXPECT_FALSE(text.contains(QChar('"'))) << "straight double quote in " << t.name;
  }
  // The number of pieces is one more than the number of separators: six tabs give seven fields,
  // the last being "6". An extra or missing separator would shift what comes after it.
  EXPECT_EQ(Localisation::ListBoxFimgTitre().split(QChar('\t')).size(), 7);
  EXPECT_EQ(Localisation::PopupMenuFormNom().split(QChar('\n')).size(), 4);
  EXPECT_EQ(Localisation::Btn_AppFront_HT().split(QChar('\n')).size(), 3);
  // The leading line feed puts the hint on a line of its own when it follows other text.
  EXPECT_TRUE(Localisation::Infos_StTextVersion().startsWith(QChar('\n')));
}

TEST(Localisation, DonationButtonAndReminder) {
  const QString button = Localisation::Btn_FaireDon();
  // Counts UTF-16 units: twelve for "Faire un don" and one for the ellipsis, which is the single
  // character U+2026. Three dots in its place would make 15.
  EXPECT_EQ(button.size(), 13);
  EXPECT_EQ(button.back(), QChar(0x2026));

  const QString reminder = Localisation::Infos_Text_Don();
  // Counts UTF-8 bytes, not characters, so an accented letter such as "é" adds two. Any change of
  // wording that alters the length needs a new number here.
  EXPECT_EQ(reminder.toUtf8().size(), 312);
  // Paragraphs are parted by a line holding one space, so the separator is two carriage returns
  // around a space. Splitting on it leaves paragraphs free of breaks, as the loop below confirms.
  const QStringList paragraphs = reminder.split(QStringLiteral("\r \r"));
  ASSERT_EQ(paragraphs.size(), 3);
  EXPECT_TRUE(paragraphs[0].startsWith(
      QString::fromUtf8("Un don serait apprécié afin de m'aider à continuer le développement de ce programme")));
  EXPECT_TRUE(paragraphs[1].startsWith(QStringLiteral("Il suffit de cliquer le bouton PayPal")));
  EXPECT_EQ(paragraphs[2], QStringLiteral("Merci beaucoup."));
  for (const QString &p : paragraphs)
    EXPECT_FALSE(p.contains(QChar('\r')) || p.contains(QChar('\n')));
  // Two separators hold four carriage returns, which gives five lines: three paragraphs and the
  // two lines of one space between them.
  EXPECT_EQ(reminder.split(QChar('\r')).size(), 5);
}

TEST(Localisation, AboutTextHasItsThirtyThreeLines) {
  const QString text = Localisation::Infos_Texte();
  // The preferences folder's name depends on the maker's prefix of the build;
  // with the usual prefix "fr.brenlow" the text is 3497 bytes of UTF-8.
  QString prefix = QStringLiteral(QV_MAKER_PREFIX);
  // Adds the dot only where it is missing, so a prefix given with its final dot does not get a
  // second one, and an empty prefix gives a folder name that does not start with a dot.
  if (!prefix.isEmpty() && !prefix.endsWith(QChar('.')))
    prefix += QChar('.');
  const QString folder = prefix + QStringLiteral("Quorvane Datas");
  EXPECT_TRUE(
      text.contains(QString::fromUtf8("Les préférences sont enregistrées dans le dossier “%1”.\n").arg(folder)));
  // 25 is the length of the folder's name with the usual prefix: 11 bytes with its dot, plus 14
  // for "Quorvane Datas". Taking it off and adding the real length keeps the check exact for any
  // prefix; with an empty one the text must be 3497 - 25 + 14 = 3486 bytes. Edit 3497 when the
  // wording changes.
  EXPECT_EQ(text.toUtf8().size(), 3497 - 25 + folder.toUtf8().size());
  EXPECT_FALSE(text.contains(QChar('\r')));
  const QStringList lines = text.split(QChar('\n'));
  // 33 lines mean 32 line feeds and none at the very end, since that would leave an empty last
  // line, which the loop below refuses. Fatal, because lines[0] is read next.
  ASSERT_EQ(lines.size(), 33);
  EXPECT_EQ(lines[0], QStringLiteral("ZavevodIzuv :"));
  EXPECT_TRUE(lines.contains(QStringLiteral("RuzovizErazi :")));
  EXPECT_TRUE(lines.contains(QStringLiteral("ZuzuvAdazid :")));
  // Relies on the two contains() checks above: indexOf gives -1 for a missing line, which would
  // count as coming first.
  EXPECT_LT(lines.indexOf(QStringLiteral("RuzovizErazi :")), lines.indexOf(QStringLiteral("ZuzuvAdazid :")));
  for (const QString &line : lines) {
    // Lines that look empty hold one space, so the text area keeps them.
    EXPECT_FALSE(line.isEmpty());
    // Trimming finds lines made of blanks only; such a line must then be exactly one space, so two
    // spaces or a tab fail.
    if (line.trimmed().isEmpty()) {
      EXPECT_EQ(line, QStringLiteral(" "));
    }
  }
  EXPECT_FALSE(text.contains(kInsertion));
}

TEST(Localisation, HelpTagsSayTheSuperKeyDoesWhatAltDoesOnLinux) {
  // Works in two passes: the first collects the names of the help texts that hold the Alt sign,
  // the second reads each of them under three systems.
  QStringList withAlt;
  for (const Localisation::NamedText &t : Localisation::allTexts()) {
    platform::ScopedOs windows(platform::Os::Windows);
    // Help tags are known by the ending "_HT" of their name. Infos_StTextVersion lacks that ending
    // and is named apart; a text with the sign that meets neither condition is not covered by this
    // test.
    if (t.text().contains(QStringLiteral("⌥")) &&
        (QByteArray(t.name).endsWith("_HT") || qstrcmp(t.name, "Infos_StTextVersion") == 0))
      withAlt << QString::fromLatin1(t.name);
  }
  // Pins the selection, so that the second loop cannot pass by having nothing to compare. A new
  // help tag with the Alt sign raises the number; the message lists the names found.
  EXPECT_EQ(withAlt.size(), 7) << qPrintable(withAlt.join(QLatin1Char(' ')));
  for (const Localisation::NamedText &t : Localisation::allTexts()) {
    if (!withAlt.contains(QString::fromLatin1(t.name)))
      continue;
    // Each reading has a block of its own, so that one ScopedOs has ended before the next begins.
    // The strings are declared outside to outlive those blocks.
    QString asWritten, onMac, onLinux;
    {
      platform::ScopedOs windows(platform::Os::Windows);
      asWritten = t.text();
    }
    {
      platform::ScopedOs mac(platform::Os::Mac);
      onMac = t.text();
    }
    {
      platform::ScopedOs onLinuxOs(platform::Os::Linux);
      onLinux = t.text();
    }
    EXPECT_EQ(onMac, asWritten) << t.name;
    // The replacement below builds on this: the text as written must not mention the Super key
    // already.
    EXPECT_FALSE(asWritten.contains(QStringLiteral("Super"))) << t.name;
    QString expected = asWritten;
    // Replaces each occurrence, not just the first: "⌥ clic" must become "⌥ (Alt ou Super) clic",
    // and Btn_PressPapList_HT, which has the sign twice, must carry the addition twice.
    expected.replace(QStringLiteral("⌥"), QStringLiteral("⌥ (Alt ou Super)"));
    EXPECT_EQ(onLinux, expected) << t.name;
  }
}
