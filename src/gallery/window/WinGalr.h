#pragma once

#include "app/MainWindowBase.h"
#include "gallery/list/PictureList.h"
#include "gallery/models/ThemeLoad.h"
#include "util/ControlPlacement.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class DropOverlay;
class GalleryListBox;
struct GenRunJob;

// The gallery window: the picture list, the layout and size parameters, and
// the generate button. Main window 2.
class WinGalr final : public MainWindowBase {
  Q_OBJECT
public:
  static WinGalr &get();
  static WinGalr *existing();

  // ---- Controls whose state the shell sets ----
  QTreeWidget *ListBoxFimg = nullptr;
  QPushButton *PushButtPressPapList = nullptr;
  QPushButton *PushButtSauvAlb = nullptr;
  QPushButton *PushButtAddPressPap = nullptr;
  QPushButton *PushButtAddAlb = nullptr;
  QPushButton *PushButtAddDoss = nullptr;
  QPushButton *PushButtAddFich = nullptr;
  QPushButton *PushButtDelElt = nullptr;
  QPushButton *PushButtDelList = nullptr;
  QComboBox *PopMenuTheme = nullptr;
  QLineEdit *TxtFieldTitreGal = nullptr;
  QLineEdit *TxtFieldGrR = nullptr;
  QLineEdit *TxtFieldGrC = nullptr;
  QLineEdit *TxtFieldThbW = nullptr;
  QLineEdit *TxtFieldThbH = nullptr;
  QLineEdit *TxtFieldPctW = nullptr;
  QLineEdit *TxtFieldPctH = nullptr;
  QCheckBox *CheckBoxCdrVariabl = nullptr;
  QComboBox *PopMenuDpiThb = nullptr;
  QComboBox *PopMenuDpiPct = nullptr;
  QComboBox *PopMenuFmNomThb = nullptr;
  QComboBox *PopMenuFmNomPct = nullptr;
  QComboBox *PopMenuFmNomFich = nullptr;
  QCheckBox *CheckBoxImgOrg = nullptr;
  QComboBox *PopMenuDate = nullptr;
  QCheckBox *CheckBoxOuvNav = nullptr;
  QCheckBox *CheckBoxUpdtGal = nullptr;
  QPushButton *PushButtGenerGal = nullptr;
  QLineEdit *TxtFieldDossGal = nullptr;
  QProgressBar *ProgBarGal = nullptr;

  // ---- Further controls and workers of the layout ----
  QList<QLabel *> LabBlockUIs; // the blocking labels, elements 0 and 1
  QLabel *LabBlockUI(qint64 index) const {
    return index >= 0 && index < LabBlockUIs.size() ? LabBlockUIs[index] : nullptr;
  }
  QLabel *LabelGrill = nullptr, *LabelX1 = nullptr, *LabelX2 = nullptr, *LabelX3 = nullptr;
  QLabel *LabelThumb = nullptr, *LabelPict = nullptr, *LabelTitreGal = nullptr, *LabelTheme = nullptr;
  QLabel *LabelDossGal = nullptr;
  QPushButton *BtnDebug = nullptr;
  QCheckBox *CheckBoxAvecExt = nullptr;
  DropOverlay *CanvDrag = nullptr;
  QTimer *TimerThr = nullptr;       // the finishing timer of a gallery run (10 ms, off)
  QTimer *TimerProgBarTt = nullptr; // the progress timer of a gallery run (500 ms, off)

  // ---- Properties ----
  QString DerTheme; // text of the last selected theme row
  // Start places of the dialogs, kept from one run to the next (native
  // paths, empty = none): the last gallery folder generated, the last
  // picture or folder added, the last album or path-list file.
  QString DossDestGal;
  QString DerFimgSel;
  QString DerFalbSel;
  // The layout type of the loaded theme ("GridG", "ListV", "ListH", "#").
  const QString &TxtGtypGal() const { return ThemeGal.TxtGtypGal; }

  // ---- Operations ----
  // Rebuilds the theme pop-up; the row of that theme text (0 when absent).
  int CreerPopMtheme(const QString &theme);
  void PopMenuTheme_SelectionChanged();
  // Where the saved gallery models live (empty without preferences folder).
  static QString ModelsFolder();

  // ---- The picture list ----
  // The list's model: rows in display order, TabEltImg, TabNomPurg, NoElt,
  // ThTabErr. The list box shows it; every command changes the model and
  // then shows it again.
  GalrList::PictureList ListFimg;
  QString DefLargeColListFimg; // the column widths as laid out ("40,130,...")
  QString DossModGal;          // the gallery-model folder
  void ActButtAddDoss();
  void ActButtAddFich();
  void ActButtAddAlb();
  // 4: album file; 0..3: path list of absolute, native, shell, URL paths.
  void ActButtSauvAlb(int mode);
  // The buttons' handlers (modifier keys read from the key-state seam).
  void PushButtDelElt_Pressed();
  void PushButtDelList_Pressed();
  void PushButtPressPapList_Pressed();
  void PushButtAddPressPap_Pressed();
  void PushButtSauvAlb_Pressed();
  // The list box's handlers.
  bool ListBoxFimg_DragEnter(const QMimeData *data); // True refuses
  void ListBoxFimg_DragExit();
  void ListBoxFimg_DropObject(const QMimeData *data);
  void ListBoxFimg_DragReorderRows(const QList<int> &rows, int before);
  void ListBoxFimg_CellPressed(int row);
  void ListBoxFimg_HeaderClicked(int column);
  // Shows (width and height >= 0) or hides and parks the drop highlight.
  void AffCanvDrag(int left, int top, int width, int height, bool lockLeft, bool lockTop, bool lockRight,
                   bool lockBottom);
  // The row text of the list's paths (FaireListPath of the model) with the
  // message naming the rows whose file is gone.
  QString FaireListPath(int type, bool all);
  // The pictures of the list, absolute paths, in display order.
  QStringList ListPaths() const;
  // The whole text a list file is written with (mode as ActButtSauvAlb).
  QString ListText(int mode);
  // Shows the model in the list box again; the rows of `select` (files)
  // become the selection (the current selection when none is given).
  void AffListFimg(const QStringList *select = nullptr);
  // The selected display rows, in order.
  QList<int> SelectedRows() const;

  // ---- Theme pop-up and models (WinGalrThemes.cpp) ----
  // The loaded theme: templates, style sheet, navigation pictures. The
  // theme pop-up replaces it whole; the generator only reads it.
  GalrModels::Theme ThemeGal;
  // Writes the loaded theme into a model folder with its default key lines
  // set from the parameters now; true when a file could not be written.
  bool SauvModeleGal(const QString &folder);

  // ---- Generation run (WinGalrGenerate.cpp) ----
  // The run reads the loaded theme `ThemeGal` and the list model
  // `ListFimg`; its failures go into `ListFimg.ThTabErr`.
  void PushButtGenerGal_Pressed();
  void GenerGalDeb();
  void TimerProgBarTt_Action();
  void TimerThr_Action();
  // The parameter fields' change handlers (kinds of gen::RetNbreCtrl).
  void TxtFieldParam_TextChanged(QLineEdit *field, int8_t kind);
  // The folder-name field keeps a name typed in another script as typed
  // until the edit ends (Return, the focus leaving, or a run reading it):
  // the whole name is then spelt in Latin letters, or hashed.
  void TxtFieldDossGal_TextChanged();
  void TxtFieldDossGal_EditingFinished();
  // Whether the generation thread is still running.
  bool GenThreadRunning() const;

  ~WinGalr() override;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  WinGalr();
  void CreateControls();
  void MakeControls();
  void ConnectControls();
  void Event_Opening();
  void layoutControls();
  // ---- Picture list helpers ----
  void tellList(const QString &message);
  void checkErrorsBefore(const char *where);
  void checkErrorsAfter(const char *where);
  // The one ending of the list's batch adds (folder, file, album, clipboard,
  // drop): the report, the first case that applies (the list full: notAdded
  // and the full list's line; a refusal: notAdded; nothing added:
  // noneAdded; else the Bop sound and the end check named `where`), then the
  // rows sorted again when the count changed, and the list shown.
  void endBatchAdd(const char *where, int before, bool notAll, const QString &notAdded, const QString &noneAdded);
  void setGalleryName(const QString &name);
  bool addAllowed() const;
  GalleryListBox *listBox() const;
  // The drop highlight in design coordinates, and how it follows the window.
  QRect canvDesign_{0, 18, 16, 16};
  AxisFollow canvFollowX_ = AxisFollow::Stay, canvFollowY_ = AxisFollow::Stay;
  void CreateGenerateControls();      // the run's handlers
  std::shared_ptr<GenRunJob> genJob_; // the running or last run

  // ---- Theme pop-up and models (WinGalrThemes.cpp) ----
  GalrModels::BuiltInLayouts builtInLayouts_;
  bool themeDeleteAsked();
  int themeRefresh(bool checkRow);
  int themeCopy();
  int themeOpen();
  void themeReselect();
  void themeCheckCommandRow(const QString &caption);
  void themeApply(const GalrModels::LoadOutcome &outcome);
};
