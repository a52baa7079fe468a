/*
 * Supplies the program's French interface text, one function per text, built as a QString when it
 * is called. Help tags that name the ⌥ key pass through withSuperKey, so their wording depends on
 * what the platform layer answers at that moment. The About text is joined from fixed passages,
 * two names and the folder name that nomDossierPrefs composes. RaisonSysteme turns a system error
 * number into one of the short reason texts, and allTexts offers a table of names and function
 * pointers through which texts can be found and built later. Several texts carry ¿% markers, which
 * are returned unfilled.
 */
#include "text/Localisation.h"
#include "BuildSettings.h"

#include "platform/Os.h"

#include <cerrno>
#include <cstring>

namespace {

// A help tag's "⌥" where the Super key does what Alt does: it says so.
QString withSuperKey(QString tag) {
  // The replacement covers every ⌥ in the tag, and the ⌥ inside the inserted words is not scanned
  // again, so the call ends after one pass. "⌥ clic" becomes "⌥ (Alt ou Super) clic". The tag is
  // passed by value, so the change touches this copy and never the shared literal it was built
  // from.
  if (platform::superKeyActsAsAlt())
    tag.replace(QStringLiteral("⌥"), QStringLiteral("⌥ (Alt ou Super)"));
  // Where the Super key does not stand in for Alt, the tag comes back exactly as written. A tag
  // without ⌥ is also unchanged in both cases.
  return tag;
}

} // namespace

// Every text is written here exactly as the user sees it; the file is UTF-8.
// Line breaks are line feeds, except in the texts that say they use a
// carriage return (the background-picture help tag and the donation reminder).

namespace Localisation {

namespace {

// Names that appear in the About text. They are kept apart so that a
// rebranded build changes them in one place.
const char16_t kAuteurs[] = u"Élise et Marc Dorval";
// Like the array above, this ends in the zero that a u"" literal adds. QString::fromUtf16 is
// called without a length in Infos_Texte and reads up to that zero, so a replacement must stay a
// zero-terminated UTF-16 string.
const char16_t kTraducteur[] = u"Camille Renaud";

// The preferences folder's name as the About text gives it: the maker's
// prefix (a build setting), a dot, and "Quorvane Datas", named as the
// preferences folder itself is named.
QString nomDossierPrefs() {
  // QStringLiteral glues a u"" prefix to its argument at compile time, so QV_MAKER_PREFIX must
  // expand to a string literal. A bare word or a variable would not compile here.
  QString prefix = QStringLiteral(QV_MAKER_PREFIX);
  // The dot is added only when there is a prefix and it lacks one. A prefix "abc" and a prefix
  // "abc." both give "abc.Quorvane Datas". An empty prefix gives "Quorvane Datas" with no leading
  // dot, which would otherwise make the folder name look like a hidden one on Unix systems.
  if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('.')))
    prefix += QLatin1Char('.');
  // This name is text for the reader and creates or opens nothing. If the real folder is renamed,
  // the words here have to follow by hand, or the About text points to a place that does not
  // exist.
  return prefix + QStringLiteral("Quorvane Datas");
}

} // namespace

// QStringLiteral lays the characters out at compile time, so a call to a plain text like this one
// costs next to nothing and needs no cache. The caller gets its own QString and may alter it
// without changing what the next call returns.
QString Btn_AddPressPap_HT() {
  return QStringLiteral("Ajouter les images dont les chemins sont dans le presse-papiers");
}
QString Btn_Annuler() {
  return QStringLiteral("Annuler");
}
// Three lines, one for each kind of click. Only the last one names ⌥, so that is the line
// withSuperKey lengthens: it then starts "⌥ (Alt ou Super) - clic". Infos_Texte describes the same
// ⇧ and ⌥ clicks in its own words, so a changed shortcut has to be edited in both.
QString Btn_AppFront_HT() {
  return withSuperKey(QStringLiteral("Affiche ou masque le voile\n"
                                     "⇧ - clic pour inverser voile plein écran ou fenêtre\n"
                                     "⌥ - clic pour remettre le voile au 1er plan"));
}
QString Btn_Arreter() {
  return QStringLiteral("Arrêter");
}
// The apostrophe in "l’image" is the typographic one, while Btn_Crop_HT writes "l'image" with the
// straight one. The two are different characters, so a text search or a comparison must use the
// form found in the text concerned.
QString Btn_CentrImg_HT() {
  return withSuperKey(QStringLiteral("Centrer l’image\n"
                                     "⌥ clic pour centrer CadreCrop"));
}
QString Btn_ChoisirDoss() {
  return QStringLiteral("Choisir dossier…");
}
QString Btn_Conserv() {
  return QStringLiteral("Conserver");
}
QString Btn_CopiModelGal() {
  return QStringLiteral("Copier le modèle de galerie");
}
// The gesture named here is the C key with a click and drag, not ⌥, so the tag has no need of
// withSuperKey. The same gesture is explained in Infos_Texte.
QString Btn_Crop_HT() {
  return QStringLiteral("Recadre l'image suivant le CadreCrop dessiné via touche C clic et glissé");
}
QString Btn_DejDon() {
  return QStringLiteral("J'ai déjà donné !");
}
QString Btn_DelList_HT() {
  return QStringLiteral("Supprimer tous les éléments de la liste");
}
// ⌘ and ⌥ are held together for the check of the list. withSuperKey rewrites just the second sign,
// giving "⌘ et ⌥ (Alt ou Super) clic". The count the tag promises is the one that Txt_NbLgSuppRest
// words.
QString Btn_Del_HT() {
  return withSuperKey(
      QStringLiteral("Supprimer les éléments sélectionnés de la liste\n"
                     "(⌘ et ⌥ clic pour vérifier la liste afin de supprimer les lignes ne correspondant à aucun "
                     "fichier, puis donne le compte)"));
}
QString Btn_DimDef_HT() {
  return QStringLiteral("Dimension x1");
}
QString Btn_DpiDef_HT() {
  return QStringLiteral("Dpi par défaut");
}
QString Btn_EchDef_HT() {
  return QStringLiteral("Échelle 100%");
}
QString Btn_EffCadrCrop_HT() {
  return QStringLiteral("Effacer CadreCrop");
}
QString Btn_FAQ() {
  return QStringLiteral("FAQ");
}
QString Btn_FaireDon() {
  return QStringLiteral("Faire un don…");
}
QString Btn_Fermer() {
  return QStringLiteral("Fermer");
}
// Infos_Texte quotes this label between “ ” when it explains the button. It is typed there again
// rather than taken from this function, so a new label must be copied into that text too.
QString Btn_GenerGal() {
  return QStringLiteral("Générer galerie");
}
// The last words state a rule that the click handler has to honour: with ⌥ or ⇧ held, an existing
// gallery is opened or shown and nothing is generated. Infos_Texte repeats that promise.
QString Btn_GenerGal_HT() {
  return withSuperKey(
      QStringLiteral("Génére une galerie à partir des images listées\n"
                     "(⌥ clic pour ouvrir la dernière galerie générée dans votre navigateur ou ⇧ clic pour afficher "
                     "le dossier de la galerie dans le Finder, la galerie ne sera pas générée)"));
}
QString Btn_Historic() {
  return QStringLiteral("Historique");
}
// The separator is a carriage return, so code that splits on line feeds sees this tag as a single
// line. Keep the \r when editing, unless the code that shows it changes as well.
QString Btn_ImgFond_HT() {
  return QStringLiteral("Sélectionne une image de fond\r"
                        "⇧ - clic pour la supprimer");
}
QString Btn_LireAbout() {
  return QStringLiteral("Lire À propos");
}
QString Btn_Localiser() {
  return QStringLiteral("Localiser");
}
QString Btn_NePasLocaliser() {
  return QStringLiteral("Ne pas localiser");
}
QString Btn_NePasQuit() {
  return QStringLiteral("Ne pas quitter");
}
QString Btn_NePlusDemand() {
  return QStringLiteral("Ne plus demander");
}
QString Btn_Ok() {
  return QStringLiteral("Ok");
}
QString Btn_Oubli() {
  return QStringLiteral("Oublier");
}
QString Btn_OuvDsFind() {
  return QStringLiteral("Ouvrir dans le Finder");
}
// This tag names ⌥ twice, once for the ShellPath Terminal form and once with ⌘ for the column
// widths. withSuperKey rewrites both, so the tag grows by two insertions of " (Alt ou Super)"
// where Super acts as Alt, and its display needs room for that.
QString Btn_PressPapList_HT() {
  return withSuperKey(
      QStringLiteral("Copier les chemins des éléments sélectionnés (tous si aucun) de la liste dans le "
                     "presse-papiers (+ ⌥ pour ShellPath Terminal, + ⇧ pour ShellPath Finder, + ⌃ pour UrlPath)\n"
                     "(⌘ et ⌥ clic pour remettre les largeurs de colonnes par défaut)"));
}
QString Btn_Quit() {
  return QStringLiteral("Quitter");
}
QString Btn_Refresh() {
  return QStringLiteral("Rafraîchir");
}
QString Btn_Remplacer() {
  return QStringLiteral("Remplacer");
}
QString Btn_RotatImg_HT() {
  return QStringLiteral("Pivoter l’image");
}
// Either key has the same effect, and ⌥ is not among them, so the text is returned without
// withSuperKey. Infos_Texte gives the same two keys for choosing another folder.
QString Btn_SaveFich_HT() {
  return QStringLiteral("Presser ⇧ ou ⌃ pour choisir un dossier de destination");
}
// The modifiers do opposite things: ⌥ shows the colour code, for which Txt_CodeCoul holds the
// lead-in, and ⇧ goes back to the default colour. Only the ⌥ half is reworded for the Super key.
QString Btn_SelCoul_HT() {
  return withSuperKey(QStringLiteral("Sélectionner couleur du rectangle\n"
                                     "(⌥ clic pour afficher code couleur ou ⇧ clic pour remettre couleur par défaut)"));
}
QString Btn_SiteWeb() {
  return QStringLiteral("Site Web");
}
QString Btn_SuppModelGal() {
  return QStringLiteral("Supprimer le modèle de galerie");
}
QString Btn_SymAxeVH_HT() {
  return QStringLiteral("Retourner l’image");
}
QString ChBoxAffApEnreg() {
  return QStringLiteral("Afficher le fichier image après enregistrement");
}
QString ChBoxAffHlpTg() {
  return QStringLiteral("Afficher les bulles d'aide");
}
QString ChBoxAvecExt() {
  return QStringLiteral("Ajouter l'extension");
}
QString ChBoxCaptCurseur() {
  return QStringLiteral("Capturer le Curseur");
}
QString ChBoxCaptPasOmbre() {
  return QStringLiteral("Ne pas capturer l’Ombre de la Fenêtre");
}
QString ChBoxCaptSon() {
  return QStringLiteral("Jouer un son lors de la capture");
}
QString ChBoxCdrVariabl() {
  return QStringLiteral("Dimension cadre miniature fixe");
}
QString ChBoxCdrVariabl_HT() {
  return QStringLiteral("Si coché, les dimensions du cadre varieront en fonction de la taille de la miniature, si "
                        "décoché, le cadre aura des dimensions fixes");
}
QString ChBoxImgOrg() {
  return QStringLiteral("Ajouter les images originales");
}
QString ChBoxImgOrg_HT() {
  return QStringLiteral("Ces images originales seront placées dans un dossier spécifique et seront affichées via le "
                        "lien juste après les dimensions de l'image (autrement ce lien affiche l'image de la galerie)");
}
QString ChBoxLcLoupe() {
  return QStringLiteral("Ouvrir Loupe");
}
QString ChBoxLcLoupe_HT() {
  return QStringLiteral(
      "Maintenir appuyée la touche ⌘ lors du clic pour choisir une autre application (le voile doit être affiché)");
}
QString ChBoxOuvNav() {
  return QStringLiteral("Ouvrir le navigateur après la création");
}
QString ChBoxQtLoupe() {
  return QStringLiteral("Quitter Loupe");
}
QString ChBoxQtLoupe_HT() {
  return QStringLiteral("Quand le voile est masqué");
}
QString ChBoxUneFenetr() {
  return QStringLiteral("N'afficher qu'une fenêtre à la fois");
}
// The label is quoted word for word in Infos_Texte, which types it again. Change both together, or
// the About text names an option the user cannot find.
QString ChBoxUpdtGal() {
  return QStringLiteral("Mise à jour galerie");
}
// The tag sets out what an update keeps and what it overwrites: images already present stay, html
// and css files are replaced each time. Infos_Texte and Txt_TsSerontEff add that elements foreign
// to the gallery are deleted, so a change in the update rules touches all three texts.
QString ChBoxUpdtGal_HT() {
  return QStringLiteral(
      "Mise à jour d'une galerie existante, les images déjà présentes ne seront pas remplacées afin d'éviter de les "
      "téléverser à nouveau sur le serveur, mais les fichiers html et css seront systématiquement remplacés");
}
// This is the tail of a sentence. It opens with a full stop and a space, so it has to be appended
// directly to other text; shown alone, it would begin with a stray dot.
QString Infos_StTextCopRight() {
  return QStringLiteral(". Tous droits réservés.");
}
// The leading line feed makes this a tail as well: joined to a version text, it puts the hint on a
// line of its own below. Adding another line break before it would leave an empty line between the
// two.
QString Infos_StTextVersion() {
  return withSuperKey(QStringLiteral("\n"
                                     "(⌥ clic pour copier dans le presse-papiers)"));
}
// Paragraphs are parted by "\r \r", a line that holds one space, rather than by two returns in a
// row. Keep that space when adding a paragraph, so that the spacing stays the same throughout the
// text.
QString Infos_Text_Don() {
  return QStringLiteral("Un don serait apprécié afin de m'aider à continuer le développement de ce programme, car cela "
                        "a un coût. Outre le temps passé, je dois payer mes licences.\r"
                        " \r"
                        "Il suffit de cliquer le bouton PayPal ci-dessous, même si vous ne faites pas de don, pour ne "
                        "plus voir apparaître cette fenêtre.\r"
                        " \r"
                        "Merci beaucoup.");
}
// The pieces are joined in reading order: usage notes, authors, the paragraph that names the
// preferences folder, the disclaimer, then the translator and a final full stop. The quotation
// marks around the folder name lie in the neighbouring literals, “ at the end of one and ” at the
// start of the next, so moving a piece must keep the pair. The limit of 999 images is typed in the
// words, while Txt_ListePleine leaves its limit as a marker; a new limit must be edited here by
// hand.
QString Infos_Texte() {
  return QStringLiteral(
             "ZavevodIzuv :\n"
             "- Ajoutez des images à la liste avec les boutons, le menu Fichier, un glisser-déposer de fichiers, de "
             "dossiers ou d'albums, ou depuis le presse-papiers (999 images au plus).\n"
             "- Faites glisser les lignes pour changer l'ordre des images ; ⌘ et ⌥ clic sur le bouton “-” retire les "
             "lignes dont le fichier n'existe plus et donne le compte des lignes restantes.\n"
             "- Choisissez un thème (GridG, ListV, ListH ou un modèle que vous avez enregistré), le titre, le nom du "
             "dossier, la grille et les dimensions des images et des miniatures, puis cliquez “Générer galerie”. Les "
             "images originales peuvent aussi être copiées à part dans la galerie ; les noms des fichiers et les "
             "légendes suivent le format choisi dans les menus, purgé au format web.\n"
             "- ⌥ clic sur “Générer galerie” ouvre la dernière galerie générée dans le navigateur, ⇧ clic affiche son "
             "dossier, sans rien générer.\n"
             "- “Mise à jour galerie” réécrit une galerie existante sans remplacer les images identiques, afin de ne "
             "pas les téléverser à nouveau sur le serveur ; les éléments qui ne font pas partie de la galerie sont "
             "supprimés.\n"
             "- La liste peut être enregistrée en album ou en liste de chemins (AbsPath, ShellPath ou UrlPath), puis "
             "relue plus tard.\n"
             " \n"
             "RuzovizErazi :\n"
             "- Ouvrez une image par le menu Capture, par une capture d'écran ou en glissant son fichier sur la "
             "fenêtre.\n"
             "- Touche C + clic et glissé pour dessiner le CadreCrop, puis cliquez le bouton de recadrage pour ne "
             "garder que l'intérieur du cadre.\n"
             "- Réglez le zoom, les dpi et le coefficient de dimension ; retournez ou pivotez l'image, le calcul se "
             "fait en arrière-plan.\n"
             "- Enregistrez en PNG, JPEG ou BMP ; pressez ⇧ ou ⌃ en cliquant le bouton d'enregistrement pour choisir "
             "un autre dossier de destination.\n"
             "- Les captures d'écran sont enregistrées dans le dossier choisi dans les Préférences (le Bureau par "
             "défaut), avec ou sans le curseur et l'ombre de la fenêtre.\n"
             " \n"
             "ZuzuvAdazid :\n"
             "- Le bouton Voile affiche un voile translucide sur l'écran ou une partie de l'écran ; dessinez-y un "
             "rectangle à la souris, la palette affiche sa dimension, sa diagonale et son angle.\n"
             "- ⇧ clic sur le bouton Voile bascule entre plein écran et fenêtre, ⌥ clic ramène le voile au 1er plan.\n"
             "- En dessinant, ⌥ part du centre, ⇧ donne un carré ou un cercle et ⌘ un ovale ; les touches peuvent "
             "changer pendant le tracé.\n"
             "- Les flèches déplacent le coin libre de la forme (⇧ pour 10 pixels), la barre d'espace maintenue "
             "déplace toute la forme, Échap l'efface.\n"
             "- Cliquez sur une mesure pour la copier dans le presse-papiers ; le curseur règle la transparence du "
             "voile, qui peut aussi recevoir une image de fond (⇧ clic sur son bouton pour la supprimer).\n"
             " \n"
             "Aucune distribution de ce programme, payante ou gratuite, n'est autorisée sans autorisation préalable "
             "des auteurs.\n"
             " \n"
             "Bonne utilisation ! ") +
         QString::fromUtf16(kAuteurs) +
         QStringLiteral("\n"
                        " \n"
                        "N'hésitez pas à nous envoyer vos suggestions et à nous signaler tout dysfonctionnement, en "
                        "précisant la version du programme et de votre système.\n"
                        "Les préférences sont enregistrées dans le dossier “") +
         nomDossierPrefs() +
         QStringLiteral(
             "”.\n"
             " \n"
             "Ce programme est fourni tel quel, sans garantie ; les auteurs ne sauraient être tenus responsables des "
             "dommages directs ou indirects, ni des pertes de données, résultant de son utilisation.\n"
             " \n"
             "Merci à tous ceux qui ont testé ce programme, signalé des erreurs ou proposé des idées, et participé à "
             "sa traduction.\n"
             "Traduction : ") +
         QString::fromUtf16(kTraducteur) + QStringLiteral(".");
}

QString Menu_Aide() {
  return QStringLiteral("Aide");
}
// The product name is typed inside the text. It appears likewise in Menu_AppleApropos,
// Txt_WaylandSansXWayland and nomDossierPrefs, so a rebranded build has these four places to
// change besides the names kept at the top.
QString Menu_AideAide() {
  return QStringLiteral("Aide Quorvane");
}
QString Menu_AppleApropos() {
  return QStringLiteral("À propos de Quorvane");
}
QString Menu_AppleVMaJ() {
  return QStringLiteral("Vérifier les mises à jour…");
}
QString Menu_Capt() {
  return QStringLiteral("Capture");
}
// The ending is the single character …, not three dots. Code or a test that compares menu labels
// has to use that same character, or the comparison fails although the two look alike.
QString Menu_CaptChoiFich() {
  return QStringLiteral("Choisir Fichier…");
}
QString Menu_CaptEnreg() {
  return QStringLiteral("Enregistrer…");
}
QString Menu_CaptEnregSs() {
  return QStringLiteral("Enregistrer sous…");
}
QString Menu_CaptFenetr() {
  return QStringLiteral("Fenêtre");
}
QString Menu_CaptSelect() {
  return QStringLiteral("Sélection");
}
QString Menu_CaptTtEcr() {
  return QStringLiteral("Écran");
}
QString Menu_CaptTtEcrDiff() {
  return QStringLiteral("Écran en différé");
}
QString Menu_CaptWinTransp() {
  return QStringLiteral("Voile");
}
QString Menu_Coord() {
  return QStringLiteral("Coord");
}
QString Menu_CoordChLoupe() {
  return QStringLiteral("Choisir une application…");
}
QString Menu_Edit() {
  return QStringLiteral("Édition");
}
QString Menu_EditClear() {
  return QStringLiteral("Effacer");
}
QString Menu_EditCopy() {
  return QStringLiteral("Copier");
}
QString Menu_EditCut() {
  return QStringLiteral("Couper");
}
QString Menu_EditPaste() {
  return QStringLiteral("Coller");
}
QString Menu_EditSelectAll() {
  return QStringLiteral("Tout sélectionner");
}
QString Menu_FermerFenetr() {
  return QStringLiteral("Fermer la fenêtre");
}
QString Menu_Fichier() {
  return QStringLiteral("Fichier");
}
QString Menu_FichierAddAlb() {
  return QStringLiteral("Ajouter Album…");
}
QString Menu_FichierAddDoss() {
  return QStringLiteral("Ajouter Dossier…");
}
QString Menu_FichierAddFich() {
  return QStringLiteral("Ajouter Fichier…");
}
QString Menu_FichierLtxtAbs() {
  return QStringLiteral("Enregistrer Liste AbsPath…");
}
// This label and the one of Menu_FichierLtxtShl differ in their last letter alone, F here and T
// there. A swap of the two compiles and is hard to spot on screen, so check the pairing when
// editing either.
QString Menu_FichierLtxtNat() {
  return QStringLiteral("Enregistrer Liste ShellPath F…");
}
QString Menu_FichierLtxtShl() {
  return QStringLiteral("Enregistrer Liste ShellPath T…");
}
QString Menu_FichierLtxtUrl() {
  return QStringLiteral("Enregistrer Liste UrlPath…");
}
QString Menu_FichierSauvAlb() {
  return QStringLiteral("Enregistrer Album…");
}
QString Menu_Galr() {
  return QStringLiteral("Galerie");
}
QString Menu_Preferences() {
  return QStringLiteral("Préférences…");
}
QString Menu_WinKey() {
  return QStringLiteral("Nom Code Touche");
}
QString Menu_WinPremPlan() {
  return QStringLiteral("Ramener au 1er plan");
}
// One string holds two menu rows parted by a line feed: row 0 is the modification date, row 1 the
// creation date. Code that goes by the row number depends on this order, so translate the rows in
// place and do not swap them.
QString PopupMenuDate() {
  return QStringLiteral("Date de modification\n"
                        "Date de création");
}
QString PopupMenuFmNomFich_HT() {
  return QStringLiteral("Format des noms de fichiers html et image (purgés au format web)");
}
QString PopupMenuFmNomPct_HT() {
  return QStringLiteral("Format du nom tel qu'il apparaitra sur la page web sous l'image");
}
QString PopupMenuFmNomThb_HT() {
  return QStringLiteral("Format du nom tel qu'il apparaitra sur la page web sous la miniature");
}
// Four rows, numbered 0 to 3 when split on line feeds. The commas belong to the sample numbers and
// cannot serve as separators. There is no line feed after the last row, since one would produce an
// empty fifth entry. The order gives each row number its meaning and has to stay fixed.
QString PopupMenuFormNom() {
  return QStringLiteral("Nom du fichier (tel quel)\n"
                        "Nom du fichier minuscule\n"
                        "Numéro (1, 2, 3, …)\n"
                        "Numéro (001, 002, 003, …)");
}
// Infos_Texte uses this title and those of TitreWinGalr and TitreWinMain as the headings of its
// three sections, typed out again. A renamed window needs its heading renamed there too.
QString TitreWinCapt() {
  return QStringLiteral("RuzovizErazi");
}
QString TitreWinGalr() {
  return QStringLiteral("ZavevodIzuv");
}
QString TitreWinMain() {
  return QStringLiteral("ZuzuvAdazid");
}
// Each ¿% marks a place for a value, and this text has five: what lacks the help, the title to
// read instead, then what the build was made for, with what, and when. The markers carry no
// numbers, so nothing but their position tells them apart. Rewording must keep both their count
// and their order, or values end up in the wrong place.
QString Txt_AideNonDispo() {
  return QStringLiteral("L'aide n'est pas disponible pour ¿%.\n"
                        "Veuillez lire “¿%”.\n"
                        " \n"
                        "Cette version a été compilée pour ¿% avec ¿% le ¿%.");
}
// The marker takes the album's name. The reason given covers two cases in one message, an invalid
// file and a name that clashes once purged, so two files with different names on disk can still
// count as duplicates.
QString Txt_AlbPasAjoutes() {
  return QStringLiteral("Certains fichiers de l'album “¿%” n'ont pas été ajoutés car soit ils n'étaient pas valides "
                        "soit leurs noms (purgés) existaient déjà.");
}
QString Txt_AlbVide() {
  return QStringLiteral("L'album “¿%” est vide.");
}
QString Txt_Attente() {
  return QStringLiteral("…");
}
QString Txt_AucuneImgValid() {
  return QStringLiteral("Il n'y a aucune image valide à traiter.");
}
QString Txt_ChoisirUnDoss() {
  return QStringLiteral("Choisir un dossier :");
}
// The space after the colon is part of the text, so a colour code can be appended directly.
// Trimming it would glue the code to the colon.
QString Txt_CodeCoul() {
  return QStringLiteral("Code couleur : ");
}
QString Txt_DerUtilisee() {
  return QStringLiteral("Dernière utilisée");
}
QString Txt_DossDoitVide() {
  return QStringLiteral("Le dossier “¿%” ainsi que ses sous-dossiers (si présents) doivent être vides. Il est possible "
                        "que des éléments invisibles non conventionnels soient présents et perturbent le processus.");
}
// The default folder is named in the words themselves, so this text has no marker, unlike
// Txt_DossCaptNonInscr, which quotes the folder concerned. A different default folder would mean
// editing this sentence.
QString Txt_DossImgPb() {
  return QStringLiteral("Le dossier de destination choisi pour les captures n’est pas accessible, le dossier par "
                        "défaut “Desktop” a été sélectionné.");
}
QString Txt_DossPasAjoutes() {
  return QStringLiteral("Certains fichiers du dossier “¿%” n'ont pas été ajoutés car soit ils n'étaient pas valides "
                        "soit leurs noms (purgés) existaient déjà.");
}
QString Txt_DossVide() {
  return QStringLiteral("Le dossier “¿%” ne contient aucune image.");
}
QString Txt_DropQueFichImg() {
  return QStringLiteral("Vous ne pouvez glisser déposer qu'un seul fichier image ici.");
}
QString Txt_ImgIllisible() {
  return QStringLiteral("Impossible d’ouvrir l’image “¿%”.");
}
QString Txt_ImgTropGrande() {
  return QStringLiteral("L’image “¿%” est trop grande pour la mémoire de cet ordinateur.");
}
QString Txt_DossCaptNonInscr() {
  return QStringLiteral("Le dossier de destination choisi pour les captures “¿%” n’est pas accessible en écriture, "
                        "la capture est impossible.");
}
// Two markers: the folder first, then the cause between parentheses. A short reason such as
// Txt_RaisonDisquePlein fits the second and gives "(disque plein)". An empty reason, which is what
// RaisonSysteme returns for 0, would leave a bare "()".
QString Txt_DossSauvNonInscr() {
  return QStringLiteral("L’image n’a pas été enregistrée : le dossier “¿%” n’est pas accessible en écriture (¿%).");
}
QString Txt_ErrCopiGal() {
  return QStringLiteral("Il y a eu un problème lors de la copie de la galerie. Si un dossier (un modèle de galerie) "
                        "avec le nom “¿%” existe, renommez-le avant de recommencer l'opération.");
}
// The sentence announces a list of files but has no marker for it, so the names must be shown next
// to the message by whoever displays it. Txt_ErreurGal and Txt_FichPlusLocalis also point to
// details that lie outside their own text.
QString Txt_ErrFichListe() {
  return QStringLiteral("Les fichiers suivant ont été ignorés car, s'ils étaient valides au moment de l'ajout à la "
                        "liste, ils ne sont plus accessibles.");
}
QString Txt_ErrGal_ExistePas() {
  return QStringLiteral("Le dossier modèle de galerie “¿%” n'existe pas.");
}
QString Txt_ErrOuvGal_A() {
  return QStringLiteral("Il y a eu un problème lors de l'ouverture du dossier modèle de galerie “¿%”.");
}
// Unlike Txt_ErrOuvGal_A, which quotes the folder that failed to open, this one states a general
// rule and takes no value: the default templates may be copied but neither opened nor deleted.
QString Txt_ErrOuvGal_B() {
  return QStringLiteral(
      "Les modèles de galerie par défaut ne peuvent pas être ouverts ou supprimés mais ils peuvent être copiés.");
}
QString Txt_ErrSuppGal() {
  return QStringLiteral("Il y a eu un problème lors de la suppression de la galerie. Le dossier (modèle de galerie) "
                        "avec le nom “¿%” est sans doute verrouillé.");
}
QString Txt_ErreurEnreg() {
  return QStringLiteral("Il y a eu un problème lors de l'enregistrement.");
}
QString Txt_ErreurGal() {
  return QStringLiteral("Il y a eu des problèmes avec les éléments ci-dessous.");
}
QString Txt_FichModNonValid() {
  return QStringLiteral("Les fichiers modèles de galerie ne sont pas valides.");
}
QString Txt_FichPasAjoutes() {
  return QStringLiteral("Certains fichiers n'ont pas été ajoutés car soit ils n'étaient pas valides soit leurs noms "
                        "(purgés) existaient déjà.");
}
QString Txt_FichPlusLocalis() {
  return QStringLiteral("Le fichier dont le chemin est ci-dessous n'est plus localisable.\n"
                        "Si vous choisissez de sélectionner son nouvel emplacement il est préférable d'enregistrer à "
                        "nouveau l'album (la liste).");
}
QString Txt_FichRemplNonValid() {
  return QStringLiteral(
      "Le fichier de remplacement que vous venez de choisir n'est pas valide ou son nom (purgé) existe déjà.");
}
QString Txt_ImgNonSauv() {
  return QStringLiteral("L’image capturée n’a pas été sauvegardée.");
}
// It opens with "Et/ou ils", so it continues a message about refused files, such as
// Txt_FichPasAjoutes or Txt_DossPasAjoutes, and does not stand alone. The marker takes the list's
// limit, which keeps this wording valid if the limit changes.
QString Txt_ListePleine() {
  return QStringLiteral("Et/ou ils n'ont pas été ajoutées car la liste est pleine (limitée à ¿% éléments).");
}
// The first marker is the number of lines removed, the second the number left. Taking 3 lines out
// of 10 reads "3 lignes ont été supprimées, il en reste 7." Swapped values would still form a
// correct sentence with a false meaning, so the order matters. The plural is fixed, whatever the
// count.
QString Txt_NbLgSuppRest() {
  return QStringLiteral("¿% lignes ont été supprimées, il en reste ¿%.");
}
QString Txt_NomExisteRempl() {
  return QStringLiteral("Un fichier nommé “¿%” existe déjà, souhaitez-vous le remplacer ?");
}
QString Txt_NotesKey() {
  return QStringLiteral("Frapper une touche pour afficher son nom et son code.");
}
// The word quoted here is the label that Btn_Oubli returns. The two are typed separately and have
// to stay identical for the instruction to make sense.
QString Txt_OubliAppLoupe() {
  return QStringLiteral("Cliquez “Oublier” pour ne plus mémoriser l'application loupe.");
}
QString Txt_PasFichDsDossDest() {
  return QStringLiteral("Les fichiers d'origines ne doivent pas être dans le dossier de destination.");
}
QString Txt_PasPuCreerCopier() {
  return QStringLiteral("Il y a eu un problème de la création du dossier galerie ou de ses sous-dossiers. Ou des "
                        "éléments n'ont pas pu être copiés dans le dossier d'annexes.");
}
QString Txt_PgWebLoupe() {
  return QStringLiteral(
      "Vous n'avez sélectionné aucune application “Loupe”, rendez-vous sur ma page web pour en télécharger une.");
}
QString Txt_PressPapPasAjoutes() {
  return QStringLiteral("Certains fichiers dont le chemin était dans le presse-papiers n'ont pas été ajoutés car soit "
                        "ils n'étaient pas valides soit leurs noms (purgés) existaient déjà.");
}
QString Txt_PressPapVide() {
  return QStringLiteral("Le presse-papiers est vide.");
}
QString Txt_Rempl_Imposs() {
  return QStringLiteral("Remplacement impossible !");
}
QString Txt_SelectApplic() {
  return QStringLiteral("Sélectionner une application :");
}
QString Txt_SelectCoul() {
  return QStringLiteral("Sélectionner une couleur");
}
QString Txt_SelectDossSauv() {
  return QStringLiteral("Sélectionner le dossier de sauvegarde :");
}
QString Txt_SelectDossier() {
  return QStringLiteral("Sélectionner un dossier :");
}
QString Txt_SelectFichImg() {
  return QStringLiteral("Sélectionner un fichier image :");
}
QString Txt_SelectFichier() {
  return QStringLiteral("Sélectionner un fichier :");
}
QString Txt_SurEffModGal() {
  return QStringLiteral("Êtes-vous sûr de vouloir supprimer ce modèle de galerie “¿%” ?");
}
// A warning about a deletion, so the marker must receive the very folder that is about to be
// cleared. Naming another one would have the user agree to the wrong loss.
QString Txt_TsSerontEff() {
  return QStringLiteral(
      "Attention, tous les éléments qui ne font pas partie de la galerie seront supprimés du dossier “¿%”.");
}
QString Txt_Ver_MaJ_impo() {
  return QStringLiteral("Impossible de vérifier les mises à jour pour le moment, veuillez vérifier votre connexion "
                        "internet ou réessayer plus tard.");
}
QString Txt_Ver_Nouv() {
  return QStringLiteral("Une nouvelle mise à jour est disponible.");
}
QString Txt_Ver_a_jour() {
  return QStringLiteral("Cette version est à jour.");
}
// The limits listed here are those of running directly on Wayland. Where it can, main asks Qt for
// the xcb platform in such a session, which keeps window places and stacking, so this message
// belongs to the case where that route is closed. It needs no value.
QString Txt_WaylandSansXWayland() {
  return QStringLiteral("Ce bureau Wayland n’offre pas XWayland : Quorvane ne peut ni replacer ses fenêtres à leurs "
                        "positions enregistrées, ni garder le tableau de mesure et le voile au premier plan, ni lire "
                        "le pointeur hors de ses fenêtres, et les captures d’écran ne passent que par le portail ou "
                        "l’outil de capture du bureau.");
}
// The reason texts from here on are fragments: lower case at the start and no full stop at the
// end, so that they can sit inside a sentence, as in the parentheses of Txt_DossSauvNonInscr. A
// new reason should keep that shape.
QString Txt_RaisonDisquePlein() {
  return QStringLiteral("disque plein");
}
QString Txt_RaisonPermission() {
  return QStringLiteral("permission refusée");
}
QString Txt_RaisonLectureSeule() {
  return QStringLiteral("disque en lecture seule");
}
QString Txt_RaisonNomTropLong() {
  return QStringLiteral("nom trop long");
}
QString Txt_RaisonEntreeSortie() {
  return QStringLiteral("erreur d'entrée-sortie");
}
// Takes an errno value and picks the matching French reason, falling back on the system's own
// wording. Pass a value saved right after the failed call, since later library calls may overwrite
// errno. For example, a write that fails with ENOSPC gives "disque plein".
QString RaisonSysteme(int systemError) {
  switch (systemError) {
  case 0:
    // Zero means that no error was recorded, so there is no reason to give and the result is an
    // empty string. Without this case the default branch would ask strerror about 0 and report
    // something like "Success" as the cause of a failure.
    return {};
  case ENOSPC:
#ifdef EDQUOT
  // A used-up quota is told to the user as a full disk, because the effect is the same for them:
  // no more can be written. The guard is needed since EDQUOT is not part of the C++ standard's
  // error list and some systems do not define it.
  case EDQUOT:
#endif
    return Txt_RaisonDisquePlein();
  // EACCES usually comes from file permissions and EPERM from an operation the system does not
  // allow the caller. The user gets one wording for both, so the distinction is lost after this
  // point; code that needs it must look at the number itself.
  case EACCES:
  case EPERM:
    return Txt_RaisonPermission();
  // A read-only file system is kept apart from the permission cases, because changing the rights
  // of a folder does not help there.
  case EROFS:
    return Txt_RaisonLectureSeule();
  case ENAMETOOLONG:
    return Txt_RaisonNomTropLong();
  case EIO:
    return Txt_RaisonEntreeSortie();
  // The function called here is defined further down, which works because it is already declared
  // by this point. ENOENT can concern a missing parent folder as well as the file itself, and the
  // word "introuvable" suits both.
  case ENOENT:
    return Txt_RaisonIntrouvable();
  default:
    // strerror may reuse its buffer at the next call, so its text is copied into a QString at
    // once. The bytes are in the locale's encoding, hence fromLocal8Bit rather than a UTF-8
    // conversion. The language follows the C locale of the process: ENOTDIR may read "Not a
    // directory" amid French text.
    return QString::fromLocal8Bit(std::strerror(systemError));
  }
}
QString Txt_RaisonIntrouvable() {
  return QStringLiteral("introuvable");
}
// RaisonSysteme never returns this reason, nor those that follow it down to
// Txt_RaisonLienPasFichOrdin. They describe what a check on a file found rather than a system
// error, so the calling code has to choose them itself.
QString Txt_RaisonLien() {
  return QStringLiteral("lien symbolique");
}
QString Txt_RaisonIllisible() {
  return QStringLiteral("illisible");
}
// The short form, for use as a reason beside a file's name. Txt_ImgTropGrande is the full
// sentence, with a marker for the name and the computer's memory given as the limit.
QString Txt_RaisonImgTropGrande() {
  return QStringLiteral("image trop grande");
}
QString Txt_RaisonImgTropPetite() {
  return QStringLiteral("image trop petite");
}
QString Txt_RaisonDossier() {
  return QStringLiteral("dossier");
}
QString Txt_RaisonPasFichOrdin() {
  return QStringLiteral("pas un fichier ordinaire");
}
// Here the link is followed and its target is a folder, while Txt_RaisonDossier speaks of the
// folder itself. Txt_RaisonPasFichOrdin and Txt_RaisonLienPasFichOrdin form the same pair for
// things that are not ordinary files.
QString Txt_RaisonLienDossier() {
  return QStringLiteral("lien vers un dossier");
}
QString Txt_RaisonLienPasFichOrdin() {
  return QStringLiteral("lien vers un fichier non ordinaire");
}
// Tabs part the string into seven fields, from "No" to a last one that reads "6". Adding, dropping
// or moving a tab shifts the fields after it, so a translation should change the words between the
// tabs and leave the separators alone.
QString ListBoxFimgTitre() {
  return QStringLiteral("No\tNom\tExt\tModifié\tCréé\tChemin\t6");
}
QString Pref_ChBoxAutoUpdt() {
  return QStringLiteral("Vérifier automatiquement les mises à jour");
}
QString SliderTransp_HT() {
  return QStringLiteral("Transparence");
}
QString StText_DemarApp() {
  return QStringLiteral("Démarrer l'application avec la fenêtre :");
}
QString StText_DossGal() {
  return QStringLiteral("Nom du dossier de la galerie :");
}
// Rows come first here, then columns: 3 x 4 means three rows of four. StText_Pict and StText_Thumb
// go the other way, width before height, so 800 × 600 is 800 wide. Input fields placed beside
// these labels must follow the same order.
QString StText_Grill() {
  return QStringLiteral("Grille Lignes x Colonnes :");
}
QString StText_Pict() {
  return QStringLiteral("Images largeur × hauteur :");
}
QString StText_Theme() {
  return QStringLiteral("Thème :");
}
QString StText_Thumb() {
  return QStringLiteral("Miniatures largeur × hauteur :");
}
QString StText_TitreGal() {
  return QStringLiteral("Titre de la galerie :");
}
QString StText_VolSfx() {
  return QStringLiteral("Effets sonores :");
}
QString StTxtAngRect_HT() {
  return QStringLiteral("Angle, cliquer pour copier dans le presse-papiers");
}
// The unit is part of the label, so the number entered beside it is in seconds. Code that feeds it
// to a timer counting in milliseconds has to multiply by 1000: 5 becomes 5000.
QString StTxtDelaiAvCapt() {
  return QStringLiteral("Délai avant capture en différée (secondes) :");
}
QString StTxtDiagRect_HT() {
  return QStringLiteral("Diagonale, cliquer pour copier dans le presse-papiers");
}
QString StTxtNomsTouchs_HT() {
  return QStringLiteral("Nom sur Clavier US");
}
QString StTxtPathDossCapt() {
  return QStringLiteral("Dossier Capture");
}
QString StTxtTaillRect_HT() {
  return QStringLiteral("Dimension de la forme, cliquer pour copier dans le presse-papiers");
}

// The table is built on the first call and kept for the rest of the run; C++ guarantees one
// initialisation even if threads arrive together. It stores function pointers, not strings, so a
// text is made when its entry is called and a help tag still asks about the Super key then. Names
// are typed by hand beside the functions, so a new text needs its own row and the compiler does
// not check the spelling. RaisonSysteme has no row because it takes an argument.
const std::vector<NamedText> &allTexts() {
  static const std::vector<NamedText> texts = {
      {"Btn_AddPressPap_HT", &Btn_AddPressPap_HT},
      {"Btn_Annuler", &Btn_Annuler},
      {"Btn_AppFront_HT", &Btn_AppFront_HT},
      {"Btn_Arreter", &Btn_Arreter},
      {"Btn_CentrImg_HT", &Btn_CentrImg_HT},
      {"Btn_ChoisirDoss", &Btn_ChoisirDoss},
      {"Btn_Conserv", &Btn_Conserv},
      {"Btn_CopiModelGal", &Btn_CopiModelGal},
      {"Btn_Crop_HT", &Btn_Crop_HT},
      {"Btn_DejDon", &Btn_DejDon},
      {"Btn_DelList_HT", &Btn_DelList_HT},
      {"Btn_Del_HT", &Btn_Del_HT},
      {"Btn_DimDef_HT", &Btn_DimDef_HT},
      {"Btn_DpiDef_HT", &Btn_DpiDef_HT},
      {"Btn_EchDef_HT", &Btn_EchDef_HT},
      {"Btn_EffCadrCrop_HT", &Btn_EffCadrCrop_HT},
      {"Btn_FAQ", &Btn_FAQ},
      {"Btn_FaireDon", &Btn_FaireDon},
      {"Btn_Fermer", &Btn_Fermer},
      {"Btn_GenerGal", &Btn_GenerGal},
      {"Btn_GenerGal_HT", &Btn_GenerGal_HT},
      {"Btn_Historic", &Btn_Historic},
      {"Btn_ImgFond_HT", &Btn_ImgFond_HT},
      {"Btn_LireAbout", &Btn_LireAbout},
      {"Btn_Localiser", &Btn_Localiser},
      {"Btn_NePasLocaliser", &Btn_NePasLocaliser},
      {"Btn_NePasQuit", &Btn_NePasQuit},
      {"Btn_NePlusDemand", &Btn_NePlusDemand},
      {"Btn_Ok", &Btn_Ok},
      {"Btn_Oubli", &Btn_Oubli},
      {"Btn_OuvDsFind", &Btn_OuvDsFind},
      {"Btn_PressPapList_HT", &Btn_PressPapList_HT},
      {"Btn_Quit", &Btn_Quit},
      {"Btn_Refresh", &Btn_Refresh},
      {"Btn_Remplacer", &Btn_Remplacer},
      {"Btn_RotatImg_HT", &Btn_RotatImg_HT},
      {"Btn_SaveFich_HT", &Btn_SaveFich_HT},
      {"Btn_SelCoul_HT", &Btn_SelCoul_HT},
      {"Btn_SiteWeb", &Btn_SiteWeb},
      {"Btn_SuppModelGal", &Btn_SuppModelGal},
      {"Btn_SymAxeVH_HT", &Btn_SymAxeVH_HT},
      {"ChBoxAffApEnreg", &ChBoxAffApEnreg},
      {"ChBoxAffHlpTg", &ChBoxAffHlpTg},
      {"ChBoxAvecExt", &ChBoxAvecExt},
      {"ChBoxCaptCurseur", &ChBoxCaptCurseur},
      {"ChBoxCaptPasOmbre", &ChBoxCaptPasOmbre},
      {"ChBoxCaptSon", &ChBoxCaptSon},
      {"ChBoxCdrVariabl", &ChBoxCdrVariabl},
      {"ChBoxCdrVariabl_HT", &ChBoxCdrVariabl_HT},
      {"ChBoxImgOrg", &ChBoxImgOrg},
      {"ChBoxImgOrg_HT", &ChBoxImgOrg_HT},
      {"ChBoxLcLoupe", &ChBoxLcLoupe},
      {"ChBoxLcLoupe_HT", &ChBoxLcLoupe_HT},
      {"ChBoxOuvNav", &ChBoxOuvNav},
      {"ChBoxQtLoupe", &ChBoxQtLoupe},
      {"ChBoxQtLoupe_HT", &ChBoxQtLoupe_HT},
      {"ChBoxUneFenetr", &ChBoxUneFenetr},
      {"ChBoxUpdtGal", &ChBoxUpdtGal},
      {"ChBoxUpdtGal_HT", &ChBoxUpdtGal_HT},
      {"Infos_StTextCopRight", &Infos_StTextCopRight},
      {"Infos_StTextVersion", &Infos_StTextVersion},
      {"Infos_Text_Don", &Infos_Text_Don},
      {"Infos_Texte", &Infos_Texte},
      {"Menu_Aide", &Menu_Aide},
      {"Menu_AideAide", &Menu_AideAide},
      {"Menu_AppleApropos", &Menu_AppleApropos},
      {"Menu_AppleVMaJ", &Menu_AppleVMaJ},
      {"Menu_Capt", &Menu_Capt},
      {"Menu_CaptChoiFich", &Menu_CaptChoiFich},
      {"Menu_CaptEnreg", &Menu_CaptEnreg},
      {"Menu_CaptEnregSs", &Menu_CaptEnregSs},
      {"Menu_CaptFenetr", &Menu_CaptFenetr},
      {"Menu_CaptSelect", &Menu_CaptSelect},
      {"Menu_CaptTtEcr", &Menu_CaptTtEcr},
      {"Menu_CaptTtEcrDiff", &Menu_CaptTtEcrDiff},
      {"Menu_CaptWinTransp", &Menu_CaptWinTransp},
      {"Menu_Coord", &Menu_Coord},
      {"Menu_CoordChLoupe", &Menu_CoordChLoupe},
      {"Menu_Edit", &Menu_Edit},
      {"Menu_EditClear", &Menu_EditClear},
      {"Menu_EditCopy", &Menu_EditCopy},
      {"Menu_EditCut", &Menu_EditCut},
      {"Menu_EditPaste", &Menu_EditPaste},
      {"Menu_EditSelectAll", &Menu_EditSelectAll},
      {"Menu_FermerFenetr", &Menu_FermerFenetr},
      {"Menu_Fichier", &Menu_Fichier},
      {"Menu_FichierAddAlb", &Menu_FichierAddAlb},
      {"Menu_FichierAddDoss", &Menu_FichierAddDoss},
      {"Menu_FichierAddFich", &Menu_FichierAddFich},
      {"Menu_FichierLtxtAbs", &Menu_FichierLtxtAbs},
      {"Menu_FichierLtxtNat", &Menu_FichierLtxtNat},
      {"Menu_FichierLtxtShl", &Menu_FichierLtxtShl},
      {"Menu_FichierLtxtUrl", &Menu_FichierLtxtUrl},
      {"Menu_FichierSauvAlb", &Menu_FichierSauvAlb},
      {"Menu_Galr", &Menu_Galr},
      {"Menu_Preferences", &Menu_Preferences},
      {"Menu_WinKey", &Menu_WinKey},
      {"Menu_WinPremPlan", &Menu_WinPremPlan},
      {"PopupMenuDate", &PopupMenuDate},
      {"PopupMenuFmNomFich_HT", &PopupMenuFmNomFich_HT},
      {"PopupMenuFmNomPct_HT", &PopupMenuFmNomPct_HT},
      {"PopupMenuFmNomThb_HT", &PopupMenuFmNomThb_HT},
      {"PopupMenuFormNom", &PopupMenuFormNom},
      {"TitreWinCapt", &TitreWinCapt},
      {"TitreWinGalr", &TitreWinGalr},
      {"TitreWinMain", &TitreWinMain},
      {"Txt_AideNonDispo", &Txt_AideNonDispo},
      {"Txt_AlbPasAjoutes", &Txt_AlbPasAjoutes},
      {"Txt_AlbVide", &Txt_AlbVide},
      {"Txt_Attente", &Txt_Attente},
      {"Txt_AucuneImgValid", &Txt_AucuneImgValid},
      {"Txt_ChoisirUnDoss", &Txt_ChoisirUnDoss},
      {"Txt_CodeCoul", &Txt_CodeCoul},
      {"Txt_DerUtilisee", &Txt_DerUtilisee},
      {"Txt_DossCaptNonInscr", &Txt_DossCaptNonInscr},
      {"Txt_DossSauvNonInscr", &Txt_DossSauvNonInscr},
      {"Txt_DossDoitVide", &Txt_DossDoitVide},
      {"Txt_DossImgPb", &Txt_DossImgPb},
      {"Txt_DossPasAjoutes", &Txt_DossPasAjoutes},
      {"Txt_DossVide", &Txt_DossVide},
      {"Txt_DropQueFichImg", &Txt_DropQueFichImg},
      {"Txt_ErrCopiGal", &Txt_ErrCopiGal},
      {"Txt_ErrFichListe", &Txt_ErrFichListe},
      {"Txt_ErrGal_ExistePas", &Txt_ErrGal_ExistePas},
      {"Txt_ErrOuvGal_A", &Txt_ErrOuvGal_A},
      {"Txt_ErrOuvGal_B", &Txt_ErrOuvGal_B},
      {"Txt_ErrSuppGal", &Txt_ErrSuppGal},
      {"Txt_ErreurEnreg", &Txt_ErreurEnreg},
      {"Txt_ErreurGal", &Txt_ErreurGal},
      {"Txt_FichModNonValid", &Txt_FichModNonValid},
      {"Txt_FichPasAjoutes", &Txt_FichPasAjoutes},
      {"Txt_FichPlusLocalis", &Txt_FichPlusLocalis},
      {"Txt_FichRemplNonValid", &Txt_FichRemplNonValid},
      {"Txt_ImgIllisible", &Txt_ImgIllisible},
      {"Txt_ImgNonSauv", &Txt_ImgNonSauv},
      {"Txt_ImgTropGrande", &Txt_ImgTropGrande},
      {"Txt_ListePleine", &Txt_ListePleine},
      {"Txt_NbLgSuppRest", &Txt_NbLgSuppRest},
      {"Txt_NomExisteRempl", &Txt_NomExisteRempl},
      {"Txt_NotesKey", &Txt_NotesKey},
      {"Txt_OubliAppLoupe", &Txt_OubliAppLoupe},
      {"Txt_PasFichDsDossDest", &Txt_PasFichDsDossDest},
      {"Txt_PasPuCreerCopier", &Txt_PasPuCreerCopier},
      {"Txt_PgWebLoupe", &Txt_PgWebLoupe},
      {"Txt_PressPapPasAjoutes", &Txt_PressPapPasAjoutes},
      {"Txt_PressPapVide", &Txt_PressPapVide},
      {"Txt_RaisonDisquePlein", &Txt_RaisonDisquePlein},
      {"Txt_RaisonDossier", &Txt_RaisonDossier},
      {"Txt_RaisonEntreeSortie", &Txt_RaisonEntreeSortie},
      {"Txt_RaisonIllisible", &Txt_RaisonIllisible},
      {"Txt_RaisonImgTropGrande", &Txt_RaisonImgTropGrande},
      {"Txt_RaisonImgTropPetite", &Txt_RaisonImgTropPetite},
      {"Txt_RaisonIntrouvable", &Txt_RaisonIntrouvable},
      {"Txt_RaisonLectureSeule", &Txt_RaisonLectureSeule},
      {"Txt_RaisonLien", &Txt_RaisonLien},
      {"Txt_RaisonLienDossier", &Txt_RaisonLienDossier},
      {"Txt_RaisonLienPasFichOrdin", &Txt_RaisonLienPasFichOrdin},
      {"Txt_RaisonNomTropLong", &Txt_RaisonNomTropLong},
      {"Txt_RaisonPasFichOrdin", &Txt_RaisonPasFichOrdin},
      {"Txt_RaisonPermission", &Txt_RaisonPermission},
      {"Txt_Rempl_Imposs", &Txt_Rempl_Imposs},
      {"Txt_SelectApplic", &Txt_SelectApplic},
      {"Txt_SelectCoul", &Txt_SelectCoul},
      {"Txt_SelectDossSauv", &Txt_SelectDossSauv},
      {"Txt_SelectDossier", &Txt_SelectDossier},
      {"Txt_SelectFichImg", &Txt_SelectFichImg},
      {"Txt_SelectFichier", &Txt_SelectFichier},
      {"Txt_SurEffModGal", &Txt_SurEffModGal},
      {"Txt_TsSerontEff", &Txt_TsSerontEff},
      {"Txt_Ver_MaJ_impo", &Txt_Ver_MaJ_impo},
      {"Txt_Ver_Nouv", &Txt_Ver_Nouv},
      {"Txt_Ver_a_jour", &Txt_Ver_a_jour},
      {"Txt_WaylandSansXWayland", &Txt_WaylandSansXWayland},
      {"ListBoxFimgTitre", &ListBoxFimgTitre},
      {"Pref_ChBoxAutoUpdt", &Pref_ChBoxAutoUpdt},
      {"SliderTransp_HT", &SliderTransp_HT},
      {"StText_DemarApp", &StText_DemarApp},
      {"StText_DossGal", &StText_DossGal},
      {"StText_Grill", &StText_Grill},
      {"StText_Pict", &StText_Pict},
      {"StText_Theme", &StText_Theme},
      {"StText_Thumb", &StText_Thumb},
      {"StText_TitreGal", &StText_TitreGal},
      {"StText_VolSfx", &StText_VolSfx},
      {"StTxtAngRect_HT", &StTxtAngRect_HT},
      {"StTxtDelaiAvCapt", &StTxtDelaiAvCapt},
      {"StTxtDiagRect_HT", &StTxtDiagRect_HT},
      {"StTxtNomsTouchs_HT", &StTxtNomsTouchs_HT},
      {"StTxtPathDossCapt", &StTxtPathDossCapt},
      {"StTxtTaillRect_HT", &StTxtTaillRect_HT},
  };
  // Callers get a read-only reference to the one table, without a copy. The rows are not fully
  // sorted: Txt_DossSauvNonInscr precedes Txt_DossDoitVide, and ListBoxFimgTitre comes after the
  // Txt_ group. A search by name therefore has to go through the rows in turn, since a binary
  // search could miss an entry that is there.
  return texts;
}

} // namespace Localisation
