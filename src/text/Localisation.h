#pragma once

#include <QString>

#include <vector>

// The French texts of the user interface, one function per text.
//
// Each function returns its text afresh; nothing is cached and nothing can
// change a text at run time. A text may hold insertion points written "¿%",
// which the caller fills with the pieces Fncts::FracTexte cuts it into.
// Line breaks inside a text are line feeds unless the text says otherwise
// (the donation reminder uses carriage returns).
namespace Localisation {

// Buttons and their help tags
QString Btn_AddPressPap_HT();
QString Btn_Annuler();
QString Btn_AppFront_HT();
QString Btn_Arreter();
QString Btn_CentrImg_HT();
QString Btn_ChoisirDoss();
QString Btn_Conserv();
QString Btn_CopiModelGal();
QString Btn_Crop_HT();
QString Btn_DejDon();
QString Btn_DelList_HT();
QString Btn_Del_HT();
QString Btn_DimDef_HT();
QString Btn_DpiDef_HT();
QString Btn_EchDef_HT();
QString Btn_EffCadrCrop_HT();
QString Btn_FAQ();
QString Btn_FaireDon();
QString Btn_Fermer();
QString Btn_GenerGal();
QString Btn_GenerGal_HT();
QString Btn_Historic();
QString Btn_ImgFond_HT();
QString Btn_LireAbout();
QString Btn_Localiser();
QString Btn_NePasLocaliser();
QString Btn_NePasQuit();
QString Btn_NePlusDemand();
QString Btn_Ok();
QString Btn_Oubli();
QString Btn_OuvDsFind();
QString Btn_PressPapList_HT();
QString Btn_Quit();
QString Btn_Refresh();
QString Btn_Remplacer();
QString Btn_RotatImg_HT();
QString Btn_SaveFich_HT();
QString Btn_SelCoul_HT();
QString Btn_SiteWeb();
QString Btn_SuppModelGal();
QString Btn_SymAxeVH_HT();

// Check boxes
QString ChBoxAffApEnreg();
QString ChBoxAffHlpTg();
QString ChBoxAvecExt();
QString ChBoxCaptCurseur();
QString ChBoxCaptPasOmbre();
QString ChBoxCaptSon();
QString ChBoxCdrVariabl();
QString ChBoxCdrVariabl_HT();
QString ChBoxImgOrg();
QString ChBoxImgOrg_HT();
QString ChBoxLcLoupe();
QString ChBoxLcLoupe_HT();
QString ChBoxOuvNav();
QString ChBoxQtLoupe();
QString ChBoxQtLoupe_HT();
QString ChBoxUneFenetr();
QString ChBoxUpdtGal();
QString ChBoxUpdtGal_HT();

// About window
QString Infos_StTextCopRight();
QString Infos_StTextVersion();
QString Infos_Text_Don();
QString Infos_Texte();

// Menus
QString Menu_Aide();
QString Menu_AideAide();
QString Menu_AppleApropos();
QString Menu_AppleVMaJ();
QString Menu_Capt();
QString Menu_CaptChoiFich();
QString Menu_CaptEnreg();
QString Menu_CaptEnregSs();
QString Menu_CaptFenetr();
QString Menu_CaptSelect();
QString Menu_CaptTtEcr();
QString Menu_CaptTtEcrDiff();
QString Menu_CaptWinTransp();
QString Menu_Coord();
QString Menu_CoordChLoupe();
QString Menu_Edit();
QString Menu_EditClear();
QString Menu_EditCopy();
QString Menu_EditCut();
QString Menu_EditPaste();
QString Menu_EditSelectAll();
QString Menu_FermerFenetr();
QString Menu_Fichier();
QString Menu_FichierAddAlb();
QString Menu_FichierAddDoss();
QString Menu_FichierAddFich();
QString Menu_FichierLtxtAbs();
QString Menu_FichierLtxtNat();
QString Menu_FichierLtxtShl();
QString Menu_FichierLtxtUrl();
QString Menu_FichierSauvAlb();
QString Menu_Galr();
QString Menu_Preferences();
QString Menu_WinKey();
QString Menu_WinPremPlan();

// Pop-up menus and lists
QString PopupMenuDate();
QString PopupMenuFmNomFich_HT();
QString PopupMenuFmNomPct_HT();
QString PopupMenuFmNomThb_HT();
QString PopupMenuFormNom();

// Window titles
QString TitreWinCapt();
QString TitreWinGalr();
QString TitreWinMain();

// Messages and dialog titles
QString Txt_AideNonDispo();
QString Txt_AlbPasAjoutes();
QString Txt_AlbVide();
QString Txt_Attente();
QString Txt_AucuneImgValid();
QString Txt_ChoisirUnDoss();
QString Txt_CodeCoul();
QString Txt_DerUtilisee();
QString Txt_DossDoitVide();
QString Txt_DossImgPb();
QString Txt_DossPasAjoutes();
QString Txt_DossVide();
QString Txt_DropQueFichImg();
// The editor could not open a picture ("¿%": its name) / a picture too large to hold.
QString Txt_ImgIllisible();
QString Txt_ImgTropGrande();
// A capture cannot be written into the capture folder ("¿%": its path).
QString Txt_DossCaptNonInscr();
// A picture the editor could not write: its folder and the system's reason.
QString Txt_DossSauvNonInscr();
QString Txt_ErrCopiGal();
QString Txt_ErrFichListe();
QString Txt_ErrGal_ExistePas();
QString Txt_ErrOuvGal_A();
QString Txt_ErrOuvGal_B();
QString Txt_ErrSuppGal();
QString Txt_ErreurEnreg();
QString Txt_ErreurGal();
QString Txt_FichModNonValid();
QString Txt_FichPasAjoutes();
QString Txt_FichPlusLocalis();
QString Txt_FichRemplNonValid();
QString Txt_ImgNonSauv();
QString Txt_ListePleine();
QString Txt_NbLgSuppRest();
QString Txt_NomExisteRempl();
QString Txt_NotesKey();
QString Txt_OubliAppLoupe();
QString Txt_PasFichDsDossDest();
QString Txt_PasPuCreerCopier();
QString Txt_PgWebLoupe();
QString Txt_PressPapPasAjoutes();
QString Txt_PressPapVide();
QString Txt_Rempl_Imposs();
QString Txt_SelectApplic();
QString Txt_SelectCoul();
QString Txt_SelectDossSauv();
QString Txt_SelectDossier();
QString Txt_SelectFichImg();
QString Txt_SelectFichier();
QString Txt_SurEffModGal();
QString Txt_TsSerontEff();
QString Txt_Ver_MaJ_impo();
QString Txt_Ver_Nouv();
QString Txt_Ver_a_jour();
// On Wayland without XWayland: what the desktop does not let the program do.
QString Txt_WaylandSansXWayland();
// Why the system refused to write a file, as a report line adds it.
QString Txt_RaisonDisquePlein();
QString Txt_RaisonPermission();
QString Txt_RaisonLectureSeule();
QString Txt_RaisonNomTropLong();
QString Txt_RaisonEntreeSortie();
// The system's reason for a failed write (an errno value) in those words;
// the system's own words for another; empty when the system gave none (0).
QString RaisonSysteme(int systemError);
// Why a source picture of a gallery run could not be used, as its report
// line adds it (a source the system would not open gets the reasons above).
QString Txt_RaisonIntrouvable();
QString Txt_RaisonLien();
QString Txt_RaisonIllisible();
QString Txt_RaisonImgTropGrande();
QString Txt_RaisonImgTropPetite();
// Why what is named to the gallery's list is no picture file, as the add's
// report (and a run's) adds it: a folder, a pipe, a socket or a device, a
// link to a folder, a link to one of the others.
QString Txt_RaisonDossier();
QString Txt_RaisonPasFichOrdin();
QString Txt_RaisonLienDossier();
QString Txt_RaisonLienPasFichOrdin();

// Labels, sliders, lists and the preferences
QString ListBoxFimgTitre();
QString Pref_ChBoxAutoUpdt();
QString SliderTransp_HT();
QString StText_DemarApp();
QString StText_DossGal();
QString StText_Grill();
QString StText_Pict();
QString StText_Theme();
QString StText_Thumb();
QString StText_TitreGal();
QString StText_VolSfx();
QString StTxtAngRect_HT();
QString StTxtDelaiAvCapt();
QString StTxtDiagRect_HT();
QString StTxtNomsTouchs_HT();
QString StTxtPathDossCapt();
QString StTxtTaillRect_HT();

// Every text above, once, by its name (for look-ups by name and for tests).
struct NamedText {
  const char *name;
  QString (*text)();
};
const std::vector<NamedText> &allTexts();

} // namespace Localisation
