#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <thread>

#include "app/FrameColourButton.h"
#include "app/MainWindowBase.h"
#include "capture/CaptWidgets.h"
#include "capture/plain/CropFrame.h"
#include "capture/plain/PictureModel.h"
#include "util/plain/UiPostBox.h"

class QLineEdit;
class QPushButton;
class QComboBox;
class QLabel;
class QProgressBar;
class QTimer;
class UpDownArrows;
class DropOverlay;

// The capture editor: one picture at a time, zoom, DPI and size
// coefficients, crop frame, flips, rotation and saving. Main window 1.
//
// Its code is split by concern: WinCapt.cpp (the window, its controls and
// layout, opening, closing, the colour button), CaptCanvas.cpp (the picture
// canvas, its mouse and key events over the windowless crop-frame model
// cropframe::Frame, the drop overlay), CaptPicture.cpp (loading, the shown
// picture, zoom, DPI and size steps, the crop), CaptSave.cpp (saving and the
// unsaved-picture question, over the plain file code of CaptFiles.h) and
// CaptRotate.cpp (the rotation job). The picture itself, its coefficients
// and unsaved mark are the windowless model captpicture::Picture (`Img`):
// the window sends it the user's acts and shows it.
class WinCapt final : public MainWindowBase {
  Q_OBJECT
public:
  static WinCapt &get();
  static WinCapt *existing();

  // ---- State read or written by other classes ----
  // The picture to show (the source itself, shared; shown at View.destW x
  // View.destH pixels), or during a save the true-size picture with its
  // resolution; null = none.
  QImage ImgDest;
  // The crop frame, the key modes and where the picture lies on the canvas.
  cropframe::Frame Frame;
  cropframe::View View;
  // The picture, its size, resolution and coefficients, the unsaved mark:
  // changed only by its own operations, and shown again by the editor at
  // each change of the picture it tells (ShowPicture).
  captpicture::Picture Img;
  bool AffEnCours = false;
  QColor WC_RectColor = kDefaultFrameColour;
  QString MemDefNomSauv;

  // ---- Controls whose state the shell sets ----
  CaptCanvas *CanvImg = nullptr;
  QLineEdit *TxtFieldEch = nullptr;
  UpDownArrows *UpDownArowEch = nullptr;
  QPushButton *PushButtEchDef = nullptr;
  QLineEdit *TxtFieldDpi = nullptr;
  UpDownArrows *UpDownArowDpi = nullptr;
  QPushButton *PushButtDpiDef = nullptr;
  QLineEdit *TxtFieldDim = nullptr;
  UpDownArrows *UpDownArowDim = nullptr;
  QPushButton *PushButtDimDef = nullptr;
  QPushButton *PushButtCentrImg = nullptr;
  QPushButton *PushButtSymAxeV = nullptr;
  QPushButton *PushButtSymAxeH = nullptr;
  QPushButton *PushButtRotG = nullptr;
  QPushButton *PushButtRotC = nullptr;
  QPushButton *PushButtRotD = nullptr;
  QLineEdit *TxtFieldCrop = nullptr;
  QPushButton *PushButtCrop = nullptr;
  QPushButton *PushButtEffCadrCrop = nullptr;
  QPushButton *PushButtSelColRect = nullptr;
  CaptSwatch *CanvSelColRect = nullptr;
  QLineEdit *TxtFieldNomSauv = nullptr;
  QComboBox *PopMenuTypImg = nullptr; // rows "Png", "Jpeg", "Bmp"
  QPushButton *PushButtSaveFich = nullptr;
  QProgressBar *ProgBarCalcul = nullptr;
  QTimer *TimerKeyDown = nullptr;
  DropOverlay *CanvDrag = nullptr;
  // The blocking labels, elements 0 and 1 once the window has opened; both
  // stay hidden.
  QList<QLabel *> LabBlockUIs;
  QLabel *LabBlockUI(qint64 index) const {
    return index >= 0 && index < LabBlockUIs.size() ? LabBlockUIs[index] : nullptr;
  }
  // The hidden test button "ButDebug".
  QPushButton *BtnDebug = nullptr;

  // ---- Operations ----
  // Opens a picture file (native path); empty asks for one in a dialog.
  void ActOuvrF(const QString &file);
  // Saves in the chosen format: quick save into App::DossImg, or through a
  // save dialog.
  void ActSauvF(bool withDialog);
  // True means: do not quit.
  bool DdeSauvImgAvQuit();
  // Loads the picture file (empty = none) into the editor; capture: the
  // picture is a screen capture; veil: cut it to the veil's rectangle.
  void DebutCapt(const QString &file, bool veil, bool capture);
  // Takes the colour text that the preferences reader left in TxtFieldDim.
  void InitCoulCapt();

  // What the shell's work needs of the editor, without reaching its controls:
  // - the preferences: the saved picture type's row, and the settings read
  //   back (the frame colour's text, taken by InitCoulCapt, and that row);
  int SavedTypeRow() const;
  void TakeSavedSettings(const QString &frameColourText, int typeRow);
  // - the enabling: the controls as the free flag says, and whether the
  //   picture can be saved now (its save button is enabled);
  void EnableControls(bool free);
  bool CanSave() const;
  // - the capture chain: the canvas keeps the focus while the capture runs,
  //   the capture's name is the save name, and once the editor is shown
  //   again the user types the name.
  void KeepFocusDuringCapture();
  void NameCapture(const QString &name);
  void AskSaveName();
  // The model's one listener, set once: a change of its picture shown
  // again (FaireImgDest with display), centred for a new picture.
  void ShowPicture(captpicture::Picture::Change change);
  // Rebuilds ImgDest from the source picture: display, the shown picture
  // (centred when asked) and a repaint; otherwise the true-size picture
  // with its saved resolution, for a save.
  void FaireImgDest(bool display, bool centre);
  void InitCadrCrop();
  void CentrImg();
  // Rotation job: 1 quarter turn clockwise, 2 half turn, 3 counter-clockwise.
  void PivotImgA(int mode);
  void PivotImgB();
  // The rotation's state words in the job mailbox: the turn going on, then
  // the turn over, its end waiting for the user-interface thread.
  static constexpr QLatin1String kPivotImgEncours{"PivotImg-Encours"};
  static constexpr QLatin1String kPivotImgFin{"PivotImg-Fin"};
  // The one way the job poller reaches the editor: a state word of the
  // rotation with the outer steps done (Fncts::FnctsPivImgNbre). While the
  // turn goes on the progress bar shows the steps; at its end PivotImgB.
  void PivotImgEtat(const QString &word, int done);
  void PushButtSymAxeH_Pressed();
  void PushButtSymAxeV_Pressed();
  void PushButtRotG_Pressed();
  void PushButtRotC_Pressed();
  void PushButtRotD_Pressed();
  void PushButtSaveFich_Pressed();
  void PushButtEchDef_Pressed();
  void PushButtDpiDef_Pressed();
  void PushButtDimDef_Pressed();
  void PushButtCentrImg_Pressed();
  void PushButtEffCadrCrop_Pressed();
  void PushButtCrop_Pressed();
  void PushButtSelColRect_Pressed();
  void TxtFieldNomSauv_TextChanged();
  // The canvas's events, in canvas points.
  bool CanvImg_KeyDown(const QString &key);
  void CanvImg_MouseDown(int x, int y);
  void CanvImg_MouseDrag(int x, int y);
  void CanvImg_MouseUp(int x, int y);
  void CanvImg_MouseMove(int x, int y);
  void CanvImg_MouseExit();
  void TimerKeyDown_Action();
  // Drops: whether a drag may be dropped (and the overlay shown): exactly
  // when the drop takes it; the drop.
  bool CanvImg_DragEnter(const QList<QUrl> &urls);
  void CanvImg_DragExit();
  // True when the drop is taken: one picture, opened once the drop is over.
  bool CanvImg_DropObject(const QList<QUrl> &urls);
  // The files that were let go on the canvas are none it takes: says so,
  // once the drag is over.
  void CanvImg_DropRefused();
  // The picture file a drop of these items opens (a link's target), or
  // empty when the drop takes none: one local file, an existing picture.
  QString RetFimgDrop(const QList<QUrl> &urls) const;
  // Shows the overlay at these bounds, or hides and parks it (negative size).
  void AffCanvDrag(int left, int top, int width, int height);
  // Sets the canvas cursor for a code (0..12), unless it is the one set last.
  void SelMouseCurs(int code);
  int MouseCursorCode() const { return noMouseCurs_; }
  // One step of the zoom, the DPI coefficient or the size coefficient
  // (exactly one of them -1 or +1); fine: the small steps.
  void ChgtEchDpiDim(int zoomStep, int dpiStep, int sizeStep, bool fine);
  void UpDownArowEch_UpPressed();
  void UpDownArowEch_DownPressed();
  void UpDownArowDpi_UpPressed();
  void UpDownArowDpi_DownPressed();
  void UpDownArowDim_UpPressed();
  void UpDownArowDim_DownPressed();
  // The zoom field: a text the program writes is remembered (or, written
  // with AffEnCours clear, judged at once); a text the user edits is judged
  // when the edit ends (Return, Enter, the field losing the focus).
  void TxtFieldEch_TextChanged();
  void TxtFieldEch_EditingFinished();
  // The opening of an element of the blocking labels: the first makes the
  // second and sets the pair up.
  void LabBlockUI_Opening(QLabel *label);
  // Four plain boxes with fixed results of Fncts::RetDsInterval.
  void BtnDebug_Pressed();
  // The zoom steps, increasing.
  static const QList<double> &TabEch();

  // The model's picture (null = none) and its values, by their names, to
  // read; the model's operations change them.
  const QImage &ImgCapt() const { return Img.ImgCapt(); }
  int ImgC_W() const { return Img.ImgC_W(); }
  int ImgC_H() const { return Img.ImgC_H(); }
  qint16 ImgC_DpiH() const { return Img.ImgC_DpiH(); }
  qint16 ImgC_DpiV() const { return Img.ImgC_DpiV(); }
  qint16 CoeffDpi() const { return Img.CoeffDpi(); }
  qint16 BaseDpiH() const { return Img.BaseDpiH(); }
  qint16 BaseDpiV() const { return Img.BaseDpiV(); }
  double CoeffDim() const { return Img.CoeffDim(); }
  bool DrapSauverImg() const { return Img.DrapSauverImg(); } // unsaved changes
  double EchAff = 0;

  ~WinCapt() override;

protected:
  // The close box asks about an unsaved picture before the quit.
  bool KeepOpenBeforeQuit() override { return DdeSauvImgAvQuit(); }
  void resizeEvent(QResizeEvent *event) override;

private:
  WinCapt();
  void CreateControls();
  void MakeControls();
  void ConnectControls();
  void Event_Opening();
  void layoutControls();
  void ThreadPivotImg_Run(QImage source, int mode);
  bool postRotationEnd(const QImage &result);
  // Judges the zoom field's text as a finished value.
  void judgeTypedZoom();
  // Loads a picture already read (null = none) as DebutCapt does.
  void loadPicture(QImage picture, bool veil, bool capture);
  void writeCropSize();
  void applySteps(const cropframe::Steps &s);
  QPoint pointerOnCanvas() const;

  QString memTxtEch_;   // the last zoom text shown or accepted
  QString memNomSauv_;  // the last save name accepted or written
  int noMouseCurs_ = 0; // the cursor code set last
  std::thread ThreadPivotImg;
  // The turn's end, handed from its worker; a child of the window.
  Fncts::UiPostBox *rotationBox_ = new Fncts::UiPostBox(this);
  // The finished turn its hand-over brought, taken by the model when the
  // turn ends (PivotImgB); null when none or stopped.
  QImage turnResult_;
  // Set while a new turn starts or the window goes: the worker of the last
  // turn stops waiting and lets the old picture go at once.
  std::atomic<bool> pivotLetGo_{false};
};
