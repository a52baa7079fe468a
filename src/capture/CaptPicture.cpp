// Loading, the shown picture, the zoom, DPI and size steps, flips and crop.
#include "capture/WinCapt.h"

#include "app/Alert.h"
#include "app/App.h"
#include "app/FileTypes.h"
#include "capture/CaptInternal.h"
#include "capture/plain/CaptFiles.h"
#include "measure/WinTransp.h"
#include "platform/Services.h"
#include "platform/widgets/WidgetServices.h"
#include "text/Localisation.h"
#include "util/Fncts.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

using namespace captinternal;

namespace {

// The file's name without its last extension; a name that is only an
// extension keeps it.
QString baseName(const QString &file) {
  const QString name = QFileInfo(file).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot > 0 ? name.left(dot) : name;
}

} // namespace

// ---------------------------------------------------------------- picture --

void WinCapt::DebutCapt(const QString &file, bool veil, bool capture) {
  const captfiles::Opened o = captfiles::openPicture(file, Fncts::PictureByteLimit());
  if (o.error == captfiles::Opened::Error::Unreadable || o.error == captfiles::Opened::Error::TooLarge)
    Fncts::BeepNbT(1);
  loadPicture(o.picture, veil, capture);
}

void WinCapt::loadPicture(QImage picture, bool veil, bool capture) {
  AffEnCours = true;
  EchAff = 1;
  QRect veilRect;
  if (veil)
    if (WinTransp *t = WinTransp::existing())
      veilRect = t->geometry();
  const double scale = capture && !picture.isNull() ? platform::screens().scaleFactor(this) : 1.0;
  // The frame goes before the new picture is shown (ShowPicture, centred).
  InitCadrCrop();
  const bool placeholder = Img.load(std::move(picture), capture, scale, veilRect);
  App::get().EnableMenuBoutons();
  if (placeholder)
    Img.dropPlaceholder();
}

void WinCapt::InitCadrCrop() {
  if (!AffEnCours)
    Fncts::InternalError(
        QStringLiteral("Error ! Please contact the authors, InitCadrCrop\nAffEnCours should be True !"));
  Frame.erase();
  TxtFieldCrop->setText(Localisation::Txt_Attente() + QStringLiteral(" x ") + Localisation::Txt_Attente());
  App::get().EnableMenuBoutons();
}

void WinCapt::CentrImg() {
  View.canvX = qint16(roundHalfUp(CanvImg->width() / 2.0));
  View.canvY = qint16(roundHalfUp(CanvImg->height() / 2.0));
}

void WinCapt::ShowPicture(captpicture::Picture::Change change) {
  AffEnCours = true;
  FaireImgDest(true, change == captpicture::Picture::Change::NewPicture);
}

void WinCapt::FaireImgDest(bool display, bool centre) {
  if (!AffEnCours)
    Fncts::InternalError(
        QStringLiteral("Error ! Please contact the authors, FaireImgDestt\nAffEnCours should be True !"));
  // The canvas and the frame read the coefficient the picture is shown at.
  View.coeffDpi = Img.CoeffDpi();
  const int dpiH = Img.savedDpiH(), dpiV = Img.savedDpiV();
  bool beep = Img.fitSavedSize();
  const QSize saved = Img.savedSize();
  const int sw = saved.width(), sh = saved.height();
  int dw = sw, dh = sh;
  if (display) {
    dw = roundHalfUp(sw * EchAff);
    dh = roundHalfUp(sh * EchAff);
    if (dw > kMaxSide || dh > kMaxSide) {
      const int side = dw > kMaxSide ? sw : sh;
      EchAff = std::floor(double(kMaxSide) / side * 100) / 100;
      dw = roundHalfUp(sw * EchAff);
      dh = roundHalfUp(sh * EchAff);
      beep = true;
    }
  }
  if (beep)
    Fncts::BeepNbT(1);
  const QString coeff = CoeffDim() > 0 ? QStringLiteral("x") + cropframe::formatNumber(roundHalfUp(CoeffDim()))
                                       : QStringLiteral("/") + cropframe::formatNumber(roundHalfUp(-CoeffDim()));
  TxtFieldDim->setText(coeff + QStringLiteral(" - ") + cropframe::formatNumber(sw) + QStringLiteral(" x ") +
                       cropframe::formatNumber(sh));
  TxtFieldDpi->setText(QStringLiteral("@") + cropframe::formatNumber(CoeffDpi()) + QStringLiteral("x - ") +
                       cropframe::formatNumber(dpiH) + QStringLiteral(" x ") + cropframe::formatNumber(dpiV));
  TxtFieldEch->setText(cropframe::formatNumber(roundHalfUp(100 * EchAff)) + QStringLiteral("%"));
  if (dw > 0 && dh > 0 && !Img.ImgCapt().isNull()) {
    if (display) {
      // The canvas scales as it paints: the shown picture is the source.
      ImgDest = Img.ImgCapt();
      View.destW = dw;
      View.destH = dh;
      if (centre)
        CentrImg();
    } else {
      // The true-size picture for a save; null when it cannot be held.
      ImgDest = Img.savedPicture();
    }
  } else {
    ImgDest = QImage();
    if (display)
      View.destW = View.destH = 0;
  }
  if (display)
    CanvImg->update();
  AffEnCours = false;
  App::get().EnableMenuBoutons();
}

void WinCapt::ActOuvrF(const QString &fileIn) {
  QString file = fileIn;
  // The question and the dialog are asked over the editor: once the question
  // is answered no window is active until the desktop gives the focus back,
  // and a dialog asked then would come up in the middle of the screen.
  if (DrapSauverImg()) {
    Fncts::BeepNbT(1);
    if (Fncts::MyDialogBox(Localisation::Txt_ImgNonSauv(), QString(), Localisation::Btn_Remplacer(),
                           Localisation::Btn_Annuler(), QString(), 0, this, true) != 1)
      return;
  }
  if (file.isEmpty()) {
    file = Fncts::MyDialogLoad(App::get().DossImg, Localisation::Txt_SelectFichImg(),
                               FileTypes::Images() ? FileTypes::Images()->name : QString(), this, true);
    if (file.isEmpty())
      return;
  }
  // A picture that does not open, or would not fit in memory, leaves the
  // editor as it was, and the user is told.
  const captfiles::Opened o = captfiles::openPicture(file, Fncts::PictureByteLimit());
  if (o.error != captfiles::Opened::Error::None) {
    const QString q = o.error == captfiles::Opened::Error::TooLarge ? Localisation::Txt_ImgTropGrande()
                                                                    : Localisation::Txt_ImgIllisible();
    BeepAlert(Fncts::FracTexte(q, 1) + QFileInfo(file).fileName() + Fncts::FracTexte(q, 2), QString(), this);
    return;
  }
  // The new picture's own name, never the previous one: characters a save
  // name cannot hold become "_".
  const QString name = captfiles::acceptedName(baseName(file));
  TxtFieldNomSauv->setText(name);
  MemDefNomSauv = name;
  Img.markClean();
  loadPicture(o.picture, false, false);
}

void WinCapt::PushButtCrop_Pressed() {
  if (!Frame.exists() || ImgDest.isNull() || !View.shown()) {
    Fncts::BeepNbT(1);
    if (!Img.ImgCapt().isNull())
      Fncts::InternalError(Fncts::InternalErrorText(QStringLiteral("BtnCrop, ImgDest is Nil or CropCadre is Nil. "
                                                                   "This bouton should be disabled !")));
    return;
  }
  const cropframe::Crop crop = cropframe::cropGeometry(Frame, View, CoeffDim(), EchAff, ImgC_W(), ImgC_H());
  if (!crop.ok) {
    Fncts::BeepNbT(1);
    return;
  }
  View.canvX = crop.canvX;
  View.canvY = crop.canvY;
  AffEnCours = true;
  InitCadrCrop();
  Img.crop(crop.source);
}

// ---------------------------------------------------------------- buttons --

void WinCapt::PushButtSymAxeH_Pressed() {
  if (Img.ImgCapt().isNull())
    return;
  Img.flip(true);
}

void WinCapt::PushButtSymAxeV_Pressed() {
  if (Img.ImgCapt().isNull())
    return;
  Img.flip(false);
}

void WinCapt::PushButtRotD_Pressed() {
  if (!Img.ImgCapt().isNull())
    PivotImgA(1);
}
void WinCapt::PushButtRotC_Pressed() {
  if (!Img.ImgCapt().isNull())
    PivotImgA(2);
}
void WinCapt::PushButtRotG_Pressed() {
  if (!Img.ImgCapt().isNull())
    PivotImgA(3);
}

void WinCapt::PushButtEchDef_Pressed() {
  AffEnCours = true;
  EchAff = 1;
  FaireImgDest(true, false);
}

void WinCapt::PushButtDpiDef_Pressed() {
  AffEnCours = true;
  Img.InitCoeffDpi();
  FaireImgDest(true, false);
}

void WinCapt::PushButtDimDef_Pressed() {
  AffEnCours = true;
  Img.resetSize();
  FaireImgDest(true, false);
}

void WinCapt::PushButtCentrImg_Pressed() {
  if (!platform::keys().altOrSuper()) {
    if (ImgDest.isNull())
      return;
    CentrImg();
    CanvImg->update();
    return;
  }
  if (Frame.OrgX == -1 || Frame.OrgY == -1)
    return;
  const int w = std::abs(Frame.RectX - Frame.OrgX), h = std::abs(Frame.RectY - Frame.OrgY);
  Frame.OrgX = qint16((CanvImg->width() - w) / 2);
  Frame.OrgY = qint16((CanvImg->height() - h) / 2);
  Frame.RectX = qint16(Frame.OrgX + w);
  Frame.RectY = qint16(Frame.OrgY + h);
  CanvImg->update();
}

const QList<double> &WinCapt::TabEch() {
  static const QList<double> steps = {0.05, 0.1, 0.15, 0.2, 0.3, 0.4, 0.5, 0.75, 1, 1.5, 2, 3, 4, 6, 8, 10, 15, 20, 30};
  return steps;
}

void WinCapt::ChgtEchDpiDim(int zoomStep, int dpiStep, int sizeStep, bool fine) {
  AffEnCours = true;
  const QList<double> &t = TabEch();
  auto r100 = [](double v) { return std::round(v * 100) / 100; };
  if (zoomStep > 0) {
    if (fine) {
      if (EchAff <= r100(t[18] - 0.01))
        EchAff = r100(EchAff + 0.01);
    } else {
      int n = 0;
      for (int i = 0; i <= 17; ++i)
        if (t[i] <= EchAff)
          n = i;
      EchAff = t[n + 1];
    }
  } else if (zoomStep < 0) {
    if (fine) {
      if (EchAff >= 0.02)
        EchAff = r100(EchAff - 0.01);
    } else {
      int i = 18;
      for (int k = 18; k >= 1; --k)
        if (t[k] >= EchAff)
          i = k;
      EchAff = t[i - 1];
    }
  }
  // The DPI and size arrows mark a held picture changed; zoom steps never do.
  if (zoomStep == 0)
    Img.markChangedIfHeld();
  Img.stepDpi(dpiStep);
  Img.stepSize(sizeStep, fine);
  FaireImgDest(true, false);
}

// The arrows take no focus, so a zoom still being typed has not been judged:
// it is taken (or put back) as on Return, and the step starts from it.
void WinCapt::UpDownArowEch_UpPressed() {
  TxtFieldEch_EditingFinished();
  ChgtEchDpiDim(1, 0, 0, platform::keys().altOrSuper());
}
void WinCapt::UpDownArowEch_DownPressed() {
  TxtFieldEch_EditingFinished();
  ChgtEchDpiDim(-1, 0, 0, platform::keys().altOrSuper());
}
void WinCapt::UpDownArowDpi_UpPressed() {
  ChgtEchDpiDim(0, 1, 0, false);
}
void WinCapt::UpDownArowDpi_DownPressed() {
  ChgtEchDpiDim(0, -1, 0, false);
}
void WinCapt::UpDownArowDim_UpPressed() {
  ChgtEchDpiDim(0, 0, 1, platform::keys().altOrSuper());
}
void WinCapt::UpDownArowDim_DownPressed() {
  ChgtEchDpiDim(0, 0, -1, platform::keys().altOrSuper());
}

void WinCapt::TxtFieldEch_TextChanged() {
  if (AffEnCours) {
    memTxtEch_ = TxtFieldEch->text();
    return;
  }
  // What the user is typing is no value yet ("1" on the way to "150"): it is
  // judged when the edit ends. A text put in by the program is whole.
  if (TxtFieldEch->isModified())
    return;
  judgeTypedZoom();
}

void WinCapt::TxtFieldEch_EditingFinished() {
  // Return, Enter or the focus leaving; nothing to judge when the text is
  // the one the program wrote.
  if (AffEnCours || !TxtFieldEch->isModified())
    return;
  judgeTypedZoom();
}

void WinCapt::judgeTypedZoom() {
  QString text = TxtFieldEch->text();
  text.remove(QLatin1Char(' '));
  if (!text.endsWith(QLatin1Char('%')))
    text += QLatin1Char('%');
  // The number at the start: an optional sign, digits, a decimal point.
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
  const QRegularExpressionMatch m = number.match(text);
  const double z = m.hasMatch() ? m.captured(0).toDouble() / 100.0 : 0.0;
  const QList<double> &t = TabEch();
  if (z >= t.first() && z <= t.last()) {
    AffEnCours = true;
    EchAff = z;
    memTxtEch_ = TxtFieldEch->text();
    FaireImgDest(true, false);
    if (TxtFieldEch->text() != memTxtEch_) {
      Fncts::BeepNbT(1);
      memTxtEch_ = TxtFieldEch->text();
    }
  } else {
    Fncts::BeepNbT(1);
    TxtFieldEch->setText(memTxtEch_);
  }
}
