#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <thread>

#include "app/MainWindowBase.h"
#include "capture/CaptWidgets.h"

class QLineEdit;
class QPushButton;
class QComboBox;
class QProgressBar;
class QTimer;
class UpDownArrows;

// The capture editor: one picture at a time, zoom, DPI and size
// coefficients, crop frame, flips, rotation and saving. Main window 1.
class WinCapt final : public MainWindowBase {
  Q_OBJECT
public:
  static WinCapt &get();
  static WinCapt *existing();

  // ---- State read or written by other classes ----
  QImage ImgDest;  // destination picture; null = none
  qint16 OrgX = 0; // anchor of the crop frame; -1 = no frame
  qint16 OrgY = 0;
  bool AffEnCours = false;
  bool DrapSauverImg = false; // unsaved changes
  QColor WC_RectColor{127, 0, 127};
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
  // Rebuilds ImgDest from the source picture and redisplays.
  void FaireImgDest(bool centre, bool refresh);
  void InitCadrCrop();
  void CentrImg();
  // Rotation job: 1 quarter turn clockwise, 2 half turn, 3 counter-clockwise.
  void PivotImgA(int mode);
  void PivotImgB();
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
  // One step of the zoom, the DPI coefficient or the size coefficient
  // (exactly one of them -1 or +1); fine: the small steps.
  void ChgtEchDpiDim(int zoomStep, int dpiStep, int sizeStep, bool fine);
  void UpDownArowEch_UpPressed();
  void UpDownArowEch_DownPressed();
  void UpDownArowDpi_UpPressed();
  void UpDownArowDpi_DownPressed();
  void UpDownArowDim_UpPressed();
  void UpDownArowDim_DownPressed();
  void TxtFieldEch_TextChanged();
  // The DPI coefficient the source picture's resolution gives (at least 1).
  void InitCoeffDpi();
  // The zoom steps, increasing.
  static const QList<double> &TabEch();

  // The source picture (null = none) and its derived values.
  const QImage &ImgCapt() const { return imgCapt_; }
  int ImgC_W = 0, ImgC_H = 0;
  qint16 ImgC_DpiH = 0, ImgC_DpiV = 0;
  qint16 CoeffDpi = 0;
  qint16 BaseDpiH = 0, BaseDpiV = 0;
  double CoeffDim = 0;
  double EchAff = 0;
  qint16 CanvX = 0, CanvY = 0;
  qint16 RectX = 0, RectY = 0;

  ~WinCapt() override;

protected:
  // The close box asks about an unsaved picture before the quit.
  bool KeepOpenBeforeQuit() override { return DdeSauvImgAvQuit(); }
  void resizeEvent(QResizeEvent *event) override;

private:
  WinCapt();
  void CreateControls();
  void Event_Opening();
  void layoutControls();
  void ThreadPivotImg_Run(QImage source, int mode);
  QString saveExtension() const;

  QImage imgCapt_;
  QString memTxtEch_; // the last zoom text shown or accepted
  std::thread ThreadPivotImg;
};
