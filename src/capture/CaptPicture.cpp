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

// The saved side for a source side: Round(side x coeff), or Round(side / -coeff).
int savedSide(int side, double coeffDim) {
  return coeffDim > 0 ? roundHalfUp(side * coeffDim) : roundHalfUp(side / -coeffDim);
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
  CoeffDim = 1;
  bool placeholder = false;
  if (!picture.isNull()) {
    ImgC_W = picture.width();
    ImgC_H = picture.height();
    if (capture) {
      const qreal scale = platform::screens().scaleFactor(this);
      CoeffDpi = qint16(std::clamp(roundHalfUp(scale), 1, 2));
      ImgC_DpiH = ImgC_DpiV = qint16(72 * CoeffDpi);
      picture.setDotsPerMeterX(captfiles::dpmFromDpi(ImgC_DpiH));
      picture.setDotsPerMeterY(captfiles::dpmFromDpi(ImgC_DpiV));
    } else {
      ImgC_DpiH = captfiles::dpiFromDpm(picture.dotsPerMeterX());
      ImgC_DpiV = captfiles::dpiFromDpm(picture.dotsPerMeterY());
      InitCoeffDpi();
    }
  } else {
    placeholder = true;
    picture = QImage(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ImgC_W = ImgC_H = 100;
    ImgC_DpiH = ImgC_DpiV = 72;
    CoeffDpi = 1;
  }
  if (veil) {
    if (WinTransp *t = WinTransp::existing()) {
      const QRect r = t->geometry();
      const QRect cut = QRect(r.topLeft() * CoeffDpi, r.size() * CoeffDpi).intersected(picture.rect());
      if (!cut.isEmpty()) {
        picture = CropImg(picture, ImgC_DpiH, ImgC_DpiV, cut.x(), cut.y(), cut.width(), cut.height());
        ImgC_W = picture.width();
        ImgC_H = picture.height();
      }
    }
  }
  imgCapt_ = picture;
  InitCadrCrop();
  BaseDpiH = qint16(roundHalfUp(double(ImgC_DpiH) / CoeffDpi));
  BaseDpiV = qint16(roundHalfUp(double(ImgC_DpiV) / CoeffDpi));
  AffEnCours = true;
  FaireImgDest(true, true);
  App::get().EnableMenuBoutons();
  if (placeholder) {
    imgCapt_ = QImage();
    AffEnCours = true;
    FaireImgDest(true, true);
  }
}

QImage WinCapt::CropImg(const QImage &source, qint16 dpiH, qint16 dpiV, int x, int y, int width, int height) {
  if (!AffEnCours)
    Fncts::InternalError(
        QStringLiteral("Error ! Please contact the authors, CropImgCapt\nAffEnCours should be True !"));
  QImage out = source.copy(x, y, width, height);
  out.setDotsPerMeterX(captfiles::dpmFromDpi(dpiH));
  out.setDotsPerMeterY(captfiles::dpmFromDpi(dpiV));
  return out;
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
  CanvX = qint16(roundHalfUp(CanvImg->width() / 2.0));
  CanvY = qint16(roundHalfUp(CanvImg->height() / 2.0));
}

void WinCapt::FaireImgDest(bool display, bool centre) {
  if (!AffEnCours)
    Fncts::InternalError(
        QStringLiteral("Error ! Please contact the authors, FaireImgDestt\nAffEnCours should be True !"));
  if (imgCapt_.isNull())
    ImgC_W = ImgC_H = 0;
  const int dpiH = qint16(CoeffDpi * BaseDpiH), dpiV = qint16(CoeffDpi * BaseDpiV);
  bool beep = false;
  int sw = savedSide(ImgC_W, CoeffDim), sh = savedSide(ImgC_H, CoeffDim);
  if (CoeffDim > 0 && (sw > kMaxSide || sh > kMaxSide)) {
    const int side = sw > kMaxSide ? ImgC_W : ImgC_H;
    CoeffDim = std::floor(double(kMaxSide) / side);
    // A source side beyond the limit: the smallest divisor that fits.
    if (CoeffDim < 1)
      CoeffDim = -std::max(2.0, std::ceil(double(side) / kMaxSide));
    sw = savedSide(ImgC_W, CoeffDim);
    sh = savedSide(ImgC_H, CoeffDim);
    beep = true;
  }
  // The area is capped too, so a size step never asks for more memory than
  // one picture may take.
  const double capped = captfiles::capCoeffDimByArea(CoeffDim, ImgC_W, ImgC_H, captfiles::sizePixelLimit());
  if (capped != CoeffDim) {
    CoeffDim = capped;
    sw = savedSide(ImgC_W, CoeffDim);
    sh = savedSide(ImgC_H, CoeffDim);
    beep = true;
  }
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
  const QString coeff = CoeffDim > 0 ? QStringLiteral("x") + cropframe::formatNumber(roundHalfUp(CoeffDim))
                                     : QStringLiteral("/") + cropframe::formatNumber(roundHalfUp(-CoeffDim));
  TxtFieldDim->setText(coeff + QStringLiteral(" - ") + cropframe::formatNumber(sw) + QStringLiteral(" x ") +
                       cropframe::formatNumber(sh));
  TxtFieldDpi->setText(QStringLiteral("@") + cropframe::formatNumber(CoeffDpi) + QStringLiteral("x - ") +
                       cropframe::formatNumber(dpiH) + QStringLiteral(" x ") + cropframe::formatNumber(dpiV));
  TxtFieldEch->setText(cropframe::formatNumber(roundHalfUp(100 * EchAff)) + QStringLiteral("%"));
  if (dw > 0 && dh > 0 && !imgCapt_.isNull()) {
    if (display) {
      // The canvas scales as it paints: the shown picture is the source.
      ImgDest = imgCapt_;
      View.destW = dw;
      View.destH = dh;
      if (centre)
        CentrImg();
    } else {
      // The true-size picture for a save; null when it cannot be held.
      QImage out = sw == ImgC_W && sh == ImgC_H
                       ? imgCapt_
                       : imgCapt_.scaled(sw, sh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      if (!out.isNull()) {
        out.setDotsPerMeterX(captfiles::dpmFromDpi(dpiH));
        out.setDotsPerMeterY(captfiles::dpmFromDpi(dpiV));
      }
      ImgDest = out;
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
  if (DrapSauverImg) {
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
  DrapSauverImg = false;
  loadPicture(o.picture, false, false);
}

void WinCapt::PushButtCrop_Pressed() {
  if (!Frame.exists() || ImgDest.isNull() || !View.shown()) {
    Fncts::BeepNbT(1);
    if (!imgCapt_.isNull())
      Fncts::InternalError(
          QStringLiteral("Error ! Please contact the authors.\nBtnCrop, ImgDest is Nil or CropCadre is Nil. "
                         "This bouton should be disabled !"));
    return;
  }
  const cropframe::Crop crop = cropframe::cropGeometry(Frame, View, CoeffDim, EchAff, ImgC_W, ImgC_H);
  if (!crop.ok) {
    Fncts::BeepNbT(1);
    return;
  }
  DrapSauverImg = true;
  CanvX = crop.canvX;
  CanvY = crop.canvY;
  AffEnCours = true;
  InitCadrCrop();
  AffEnCours = true;
  imgCapt_ = CropImg(imgCapt_, ImgC_DpiH, ImgC_DpiV, crop.source.x(), crop.source.y(), crop.source.width(),
                     crop.source.height());
  ImgC_W = imgCapt_.width();
  ImgC_H = imgCapt_.height();
  FaireImgDest(true, false);
}

// ---------------------------------------------------------------- buttons --

void WinCapt::PushButtSymAxeH_Pressed() {
  if (imgCapt_.isNull())
    return;
  imgCapt_ = Fncts::FlipImg(imgCapt_, true);
  DrapSauverImg = true;
  AffEnCours = true;
  FaireImgDest(true, false);
}

void WinCapt::PushButtSymAxeV_Pressed() {
  if (imgCapt_.isNull())
    return;
  imgCapt_ = Fncts::FlipImg(imgCapt_, false);
  DrapSauverImg = true;
  AffEnCours = true;
  FaireImgDest(true, false);
}

void WinCapt::PushButtRotD_Pressed() {
  if (!imgCapt_.isNull())
    PivotImgA(1);
}
void WinCapt::PushButtRotC_Pressed() {
  if (!imgCapt_.isNull())
    PivotImgA(2);
}
void WinCapt::PushButtRotG_Pressed() {
  if (!imgCapt_.isNull())
    PivotImgA(3);
}

void WinCapt::PushButtEchDef_Pressed() {
  AffEnCours = true;
  EchAff = 1;
  FaireImgDest(true, false);
}

void WinCapt::InitCoeffDpi() {
  const qint16 derived = qint16((ImgC_DpiH / 70 + ImgC_DpiV / 70) / 2);
  // Under 140 dpi on average: one pixel per point.
  CoeffDpi = derived < 1 ? qint16(1) : derived;
}

void WinCapt::PushButtDpiDef_Pressed() {
  AffEnCours = true;
  InitCoeffDpi();
  FaireImgDest(true, false);
}

void WinCapt::PushButtDimDef_Pressed() {
  AffEnCours = true;
  CoeffDim = 1;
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
  if (OrgX == -1 || OrgY == -1)
    return;
  const int w = std::abs(RectX - OrgX), h = std::abs(RectY - OrgY);
  OrgX = qint16((CanvImg->width() - w) / 2);
  OrgY = qint16((CanvImg->height() - h) / 2);
  RectX = qint16(OrgX + w);
  RectY = qint16(OrgY + h);
  CanvImg->update();
}

const QList<double> &WinCapt::TabEch() {
  static const QList<double> steps = {0.05, 0.1, 0.15, 0.2, 0.3, 0.4, 0.5, 0.75, 1, 1.5, 2, 3, 4, 6, 8, 10, 15, 20, 30};
  return steps;
}

void WinCapt::ChgtEchDpiDim(int zoomStep, int dpiStep, int sizeStep, bool fine) {
  if (zoomStep == 0 && !imgCapt_.isNull())
    DrapSauverImg = true;
  AffEnCours = true;
  const QList<double> &t = TabEch();
  auto r100 = [](double v) { return std::round(v * 100) / 100; };
  auto r10 = [](double v) { return std::round(v * 10) / 10; };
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
  if (dpiStep > 0 && CoeffDpi < 10)
    ++CoeffDpi;
  else if (dpiStep < 0 && CoeffDpi > 1)
    --CoeffDpi;
  if (sizeStep > 0) {
    if (fine) {
      if (CoeffDim > 0 && CoeffDim <= 9.9)
        CoeffDim = r10(CoeffDim + 0.1);
    } else {
      CoeffDim = std::floor(CoeffDim);
      if (CoeffDim == -2)
        CoeffDim = 1;
      else if (CoeffDim < 10)
        CoeffDim += 1;
    }
  } else if (sizeStep < 0) {
    if (fine) {
      if (CoeffDim >= 0.2)
        CoeffDim = r10(CoeffDim - 0.1);
    } else {
      CoeffDim = std::ceil(CoeffDim);
      if (CoeffDim == 1)
        CoeffDim = -2;
      else if (CoeffDim > -10)
        CoeffDim -= 1;
      if (CoeffDim == 0 || CoeffDim == -1)
        CoeffDim = -2; // never 0 nor -1
    }
  }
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
